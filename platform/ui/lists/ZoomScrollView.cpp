/*
 * Shows one child view scaled between a minimum and a maximum, from three values: the size at
 * scale 1, the scale and the content offset. The child's frame is the centring gap minus the
 * offset, sized size × scale. Drags, the wheel, pinches and the zoom methods all end in
 * setContentOffset or applyZoom. Those clamp the offset, place the child and emit didScroll or
 * didZoom. An animated zoom interpolates from the current values, and a new press, pinch or
 * animation cancels it.
 */
#include "platform/ui/lists/ZoomScrollView.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <cmath>

#include "platform/ui/layout/Animation.h"

namespace platform {
namespace {
// Ctrl + one notch of the wheel (120) zooms by about a fifth.
constexpr qreal kWheelZoomBase = 1.0015;
}  // namespace

ZoomScrollView::ZoomScrollView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents, false);
}

void ZoomScrollView::setZoomView(QWidget* view) {
    // Only a different view is deleted, so passing the current view again keeps it.
    if (zoomView_ && zoomView_ != view) zoomView_->deleteLater();
    zoomView_ = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    place();
}

void ZoomScrollView::setContentSizeAtScaleOne(const QSizeF& size) {
    base_ = size;
    // A new size can shrink the allowed offsets, so the old offset is clamped again.
    offset_ = clampOffset(offset_, scale_);
    place();
}

void ZoomScrollView::setMinimumZoomScale(qreal scale) {
    // The 0.01 floor keeps the scale positive, since the zoom maths divides by it. Raising max
    // keeps std::clamp's bounds ordered.
    min_ = std::max<qreal>(0.01, scale);
    max_ = std::max(max_, min_);
}

void ZoomScrollView::setMaximumZoomScale(qreal scale) {
    max_ = std::max(scale, min_);
}

QPointF ZoomScrollView::centring(qreal scale) const {
    const QSizeF c = base_ * scale;
    // Centres any axis on which the content is smaller: 200×150 content in a 320×480 container
    // gives (60, 165).
    return QPointF(c.width() < width() ? (width() - c.width()) / 2 : 0,
                   c.height() < height() ? (height() - c.height()) / 2 : 0);
}

QPointF ZoomScrollView::clampOffset(QPointF o, qreal scale) const {
    const QSizeF c = base_ * scale;
    // Each axis ranges from 0 to content minus container: 800 wide in 320 allows x from 0 to 480,
    // and content that fits allows only 0.
    return QPointF(std::clamp(o.x(), 0.0, std::max(0.0, c.width() - width())),
                   std::clamp(o.y(), 0.0, std::max(0.0, c.height() - height())));
}

QRectF ZoomScrollView::zoomViewFrame() const {
    return QRectF(centring(scale_) - offset_, base_ * scale_);
}

void ZoomScrollView::place() {
    if (zoomView_) zoomView_->setGeometry(zoomViewFrame().toAlignedRect());
}

bool ZoomScrollView::pannable() const {
    const QSizeF c = contentSize();
    // The half-point tolerance keeps rounding from making fitting content pannable.
    return c.width() > width() + 0.5 || c.height() > height() + 0.5;
}

bool ZoomScrollView::takesSidewaysDrag() const {
    return pannable();
}

void ZoomScrollView::setContentOffset(QPointF offset) {
    offset_ = clampOffset(offset, scale_);
    place();
    emit didScroll(offset_);
}

void ZoomScrollView::applyZoom(qreal scale, QPointF offset) {
    scale_ = scale;
    // The scale is not clamped here: callers clamp it, and interpolating between clamped scales
    // stays within them.
    offset_ = clampOffset(offset, scale);
    place();
    emit didZoom(scale_);
}

void ZoomScrollView::animateTo(qreal scale, QPointF offset) {
    if (zooming_) zooming_->cancel();
    const qreal fromScale = scale_;
    const QPointF fromOffset = offset_;
    // Starts from the current scale and offset, so a zoom replacing one mid-way continues without
    // a jump.
    zooming_ = Animation::start(this, kZoomDurationMs, [=, this](qreal t) {
        applyZoom(interpolate(fromScale, scale, t), interpolate(fromOffset, offset, t));
    });
}

void ZoomScrollView::zoomAround(qreal scale, QPointF anchor) {
    scale = std::clamp(scale, min_, max_);
    // The content point under the anchor stays under it.
    const QPointF contentPoint = (anchor - centring(scale_) + offset_) / scale_;
    // Scale 1, offset (0, 0), no centring, anchor (100, 100): the content point is (100, 100). At
    // scale 2 the offset becomes (100, 100), keeping that point under the anchor.
    const QPointF offset = contentPoint * scale - anchor + centring(scale);
    applyZoom(scale, offset);
}

void ZoomScrollView::setZoomScale(qreal scale, bool animated) {
    scale = std::clamp(scale, min_, max_);
    const QPointF middle(width() / 2.0, height() / 2.0);
    const QPointF contentPoint = (middle - centring(scale_) + offset_) / scale_;
    const QPointF offset = clampOffset(contentPoint * scale - middle + centring(scale), scale);
    if (animated)
        animateTo(scale, offset);
    else
        applyZoom(scale, offset);
}

void ZoomScrollView::zoomToRect(const QRectF& rect, bool animated) {
    // An empty rect would divide by zero below.
    if (rect.isEmpty()) return;
    // A 100×50 rect in a 320×480 view gives min(3.2, 9.6) = 3.2, then clamped to the limits.
    const qreal scale =
        std::clamp(std::min(width() / rect.width(), height() / rect.height()), min_, max_);
    const QPointF middle(width() / 2.0, height() / 2.0);
    const QPointF offset = clampOffset(rect.center() * scale - middle + centring(scale), scale);
    if (animated)
        animateTo(scale, offset);
    else
        applyZoom(scale, offset);
}

void ZoomScrollView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    offset_ = clampOffset(offset_, scale_);
    place();
}

void ZoomScrollView::mousePressEvent(QMouseEvent* e) {
    // Content that fits does not move: the press belongs to the views behind (a pager).
    if (e->button() != Qt::LeftButton || !pannable()) return e->ignore();
    if (zooming_) zooming_->cancel();
    panning_ = true;
    pressPos_ = e->position();
    pressOffset_ = offset_;
    e->accept();
}

void ZoomScrollView::mouseMoveEvent(QMouseEvent* e) {
    if (!panning_) return e->ignore();
    // The content follows the pointer: dragging right by 50 lowers the offset by 50.
    setContentOffset(pressOffset_ - (e->position() - pressPos_));
}

void ZoomScrollView::mouseReleaseEvent(QMouseEvent* e) {
    if (!panning_) return e->ignore();
    panning_ = false;
}

void ZoomScrollView::wheelEvent(QWheelEvent* e) {
    if (e->modifiers() & Qt::ControlModifier) {
        // One notch is 1.0015^120, about ×1.197 up or ×0.835 down. This zooms even when the
        // content fits.
        zoomAround(scale_ * std::pow(kWheelZoomBase, e->angleDelta().y()), e->position());
        return e->accept();
    }
    if (!pannable()) return e->ignore();
    // Half the delta: one notch scrolls 60 points, and wheel up moves toward the top.
    setContentOffset(offset_ - QPointF(e->angleDelta()) / 2);
    e->accept();
}

bool ZoomScrollView::event(QEvent* e) {
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            if (zooming_) zooming_->cancel();
            // A gesture value of 0.1 multiplies the scale by 1.1. Other native gestures are
            // consumed without effect.
            zoomAround(scale_ * (1 + g->value()), g->position());
        }
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

}  // namespace platform
