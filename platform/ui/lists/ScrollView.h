#pragma once

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include "platform/foundation/Weak.h"
#include "platform/ui/layout/Geometry.h"

namespace platform {

class RefreshHeader;
class LoadMoreFooter;
class EmptyDataSetSource;
class EmptyDataSetView;

// A view that shows a part of a larger content and moves it with a drag of the finger (the mouse
// here) or the wheel. The content offset may go past the ends while a drag lasts ("bounce"); when
// the finger lifts the content settles back inside. A pull-to-refresh header sits above the
// content and a load-more footer below it. Subviews of contentView() move with the content.
class ScrollView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool takesSidewaysDrag READ takesSidewaysDrag)
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    QPointF contentOffset() const { return offset_; }
    // Moves the content; any value is taken (also past the ends), as the phone platform does.
    void setContentOffset(QPointF offset);
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(QSizeF size);
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(EdgeInsets inset);

    // The resting range of the vertical offset.
    qreal minOffsetY() const { return -inset_.top; }
    qreal maxOffsetY() const;
    qreal maxOffsetX() const;

    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    // Lets a drag move the content vertically even when it fits (lists do).
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    // Paging: the content comes to rest only at whole multiples of the view's size. A drag that
    // ends moves it at once to the page the finger went towards (once past a fifth of a page,
    // never more than one page), a horizontal wheel notch or an arrow key turns one page; then
    // didEndDecelerating.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool isDragging() const { return dragging_; }
    // Whether a drag moves the content sideways now (it is wider than the view): such a drag is
    // the scroll view's, not the navigation back swipe.
    bool takesSidewaysDrag() const;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;

    // Moves the content back inside its resting range.
    void settle();
    void scrollToTop();
    // The least move on each axis that brings the whole rectangle (content coordinates) in sight.
    void scrollRectToVisible(const QRectF& rect);

    // A plain widget as large as the content that moves with it (for free-form content).
    QWidget* contentView() const { return contentView_; }

    // The scroll view takes ownership; a replaced control is deleted.
    void setRefreshHeader(RefreshHeader* header);
    RefreshHeader* refreshHeader() const { return header_; }
    void setLoadMoreFooter(LoadMoreFooter* footer);
    LoadMoreFooter* loadMoreFooter() const { return footer_; }

    // The empty-list placeholder: shown by the lists while they have nothing to show.
    void setEmptyDataSetSource(EmptyDataSetSource* source);
    EmptyDataSetSource* emptyDataSetSource() const;
    // Shows or hides the placeholder for the given number of items (lists call it on reload).
    void reloadEmptyDataSet(int itemCount);
    EmptyDataSetView* emptyDataSetView() const { return emptyView_; }

    // The keyboard, as the focus is about to leave the list from `from` (a control inside it):
    // moves it to a stop the list holds out of sight instead (a row to come, the load-more
    // footer, a header scrolled away), brought in sight. False when there is none; a list makes
    // only the rows in sight, so Tab would otherwise never reach the others.
    virtual bool focusBeyond(QWidget* from, bool forward);

signals:
    void didScroll(QPointF offset);
    void willBeginDragging();
    // Sent when the finger lifts after a drag, before the content settles.
    void didEndDragging();
    // The content is at rest after a drag (or a paging wheel turn), where it settled.
    void didEndDecelerating();
    void contentSizeChanged(QSizeF size);
    void contentInsetChanged();

protected:
    // Moves the content offset by `delta` as content above the view changed its size, so that
    // what is in view stays put; a drag under way goes on from the moved offset.
    void shiftContentOffset(QPointF delta);
    // Places the content for the current offset; subclasses add their own placing (rows).
    virtual void layoutContent();
    // A press and release without a drag, in content coordinates.
    virtual void tapAt(QPointF contentPoint) { Q_UNUSED(contentPoint); }

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // With paging, Left and Right turn a page as a wheel notch does; the focus, when it was in
    // the page that went, goes on into the page that came.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeControls();
    // The content with its insets is wider than the view: a drag moves it sideways.
    bool widerThanView() const;
    // The resting offset of a paging move from `from` that reached `now`.
    QPointF pageFor(QPointF from, QPointF now) const;

    QWidget* contentView_ = nullptr;
    QPointF offset_;
    QSizeF contentSize_;
    EdgeInsets inset_;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;

    bool tracking_ = false;
    bool dragging_ = false;
    QPointF pressGlobal_;
    QPointF pressOffset_;

    RefreshHeader* header_ = nullptr;
    LoadMoreFooter* footer_ = nullptr;
    Weak<EmptyDataSetSource> emptySource_;
    EmptyDataSetView* emptyView_ = nullptr;
};

}  // namespace platform
