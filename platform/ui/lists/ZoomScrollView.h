#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

namespace platform {

class Animation;

// A zoom container: one view (a picture) shown between a minimum and a maximum scale. A pinch
// on a touchpad or Ctrl + the mouse wheel zooms around the pointer, a drag moves zoomed content
// within its bounds, and code zooms to a scale or a rectangle, animated or not. Content smaller
// than the container is kept centred (after every zoom step). While the content fits, presses
// are left to the views behind it (a pager turns its pages); tap recognizers for the picture go
// on the container itself.
class ZoomScrollView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool takesSidewaysDrag READ takesSidewaysDrag)
public:
    static constexpr qint64 kZoomDurationMs = 300;

    explicit ZoomScrollView(QWidget* parent = nullptr);

    // The view that zooms; the container takes it as its content and places it.
    void setZoomView(QWidget* view);
    QWidget* zoomView() const { return zoomView_.data(); }
    // The zoom view's size at scale 1 (the container lays it out at the current scale).
    void setContentSizeAtScaleOne(const QSizeF& size);
    QSizeF contentSizeAtScaleOne() const { return base_; }
    // The content's size at the current scale.
    QSizeF contentSize() const { return base_ * scale_; }

    qreal minimumZoomScale() const { return min_; }
    void setMinimumZoomScale(qreal scale);
    qreal maximumZoomScale() const { return max_; }
    void setMaximumZoomScale(qreal scale);
    qreal zoomScale() const { return scale_; }
    // Zooms around the middle of what is in sight; the scale is kept within the limits.
    void setZoomScale(qreal scale, bool animated = false);
    // Zooms so that `rect` (zoom view coordinates at scale 1) fills the container as far as the
    // maximum scale allows, centred on it.
    void zoomToRect(const QRectF& rect, bool animated = false);

    QPointF contentOffset() const { return offset_; }
    // Kept within the content's bounds.
    void setContentOffset(QPointF offset);
    // Where the zoom view lies in the container (moves with offset and centring).
    QRectF zoomViewFrame() const;
    // Whether a drag moves the content now (it is larger than the container either way): a drag
    // on a picture the student can move is the picture's, also a sideways one that moves it only
    // a little up or down, never the navigation back swipe.
    bool takesSidewaysDrag() const;

signals:
    void didZoom(qreal scale);
    void didScroll(QPointF offset);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;

private:
    // Zooms to `scale` keeping the content point under `anchor` (container coordinates) there.
    void zoomAround(qreal scale, QPointF anchor);
    void applyZoom(qreal scale, QPointF offset);
    void animateTo(qreal scale, QPointF offset);
    QPointF clampOffset(QPointF offset, qreal scale) const;
    QPointF centring(qreal scale) const;
    bool pannable() const;
    void place();

    QPointer<QWidget> zoomView_;
    QPointer<Animation> zooming_;
    QSizeF base_;
    qreal scale_ = 1;
    qreal min_ = 1;
    qreal max_ = 1;
    QPointF offset_;
    bool panning_ = false;
    QPointF pressPos_;
    QPointF pressOffset_;
};

}  // namespace platform
