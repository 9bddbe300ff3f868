/*
 * Draws one Image in the widget's bounds, placed by imageRect according to the content mode and
 * clipped to the bounds or to a rounded rectangle, with an optional sharper detail picture painted
 * over a fractional part of it. setImage clears the detail and the web-image slot, so a detail or
 * a pending load belongs to one image only. Setters only store the value and schedule a repaint;
 * paintEvent and sizeHint read the fields afresh.
 */
#include "platform/ui/controls/ImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace platform {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

ImageView::ImageView(const Image& image, QWidget* parent) : QWidget(parent), image_(image) {}

void ImageView::setImage(const Image& image) {
    // Removing the slot property is what makes a load still pending for this view be dropped when
    // it arrives.
    setProperty(kWebImageViewSlot, QVariant());
    image_ = image;
    detail_ = Image();
    detailPart_ = QRectF();
    updateGeometry();
    update();
    emit imageChanged();
}

void ImageView::setDetail(const Image& detail, const QRectF& part) {
    detail_ = detail;
    // The part is kept only together with a picture, so detailPart() reads empty once the detail
    // is taken away.
    detailPart_ = detail.isNull() ? QRectF() : part;
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    mode_ = mode;
    update();
}

void ImageView::setCornerRadius(qreal radius) {
    // A negative radius counts as 0, which gives the plain rectangular clip in paintEvent.
    cornerRadius_ = std::max<qreal>(0, radius);
    update();
}

QRectF ImageView::imageRect() const {
    if (image_.isNull()) return {};
    const QSizeF is = image_.size();
    const QRectF r(rect());
    // An image of zero width or height would divide by zero in the aspect modes below.
    if (is.isEmpty()) return {};
    switch (mode_) {
        case ContentMode::ScaleToFill:
            return r;
        case ContentMode::Center:
            return QRectF(r.center().x() - is.width() / 2, r.center().y() - is.height() / 2,
                          is.width(), is.height());
        case ContentMode::AspectFit:
        case ContentMode::AspectFill: {
            // Example: a 200x100 view and a 400x400 image give sx 0.5 and sy 0.25; AspectFit takes
            // 0.25 (100x100 at x 50), AspectFill takes 0.5 (200x200 at y -50, cut off by the paint
            // clip).
            const qreal sx = r.width() / is.width(), sy = r.height() / is.height();
            const qreal s = mode_ == ContentMode::AspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const QSizeF d = is * s;
            return QRectF(r.center().x() - d.width() / 2, r.center().y() - d.height() / 2,
                          d.width(), d.height());
        }
    }
    return r;
}

QSize ImageView::sizeHint() const {
    const QSizeF s = image_.size();
    // Rounds up so the hint never cuts a partial pixel: a width of 10.2 gives 11.
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void ImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (cornerRadius_ > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
        p.setClipPath(rounded);
    } else {
        p.setClipRect(rect());
    }
    const QRectF whole = imageRect();
    image_.draw(&p, whole);
    // The detail's fractions map onto the drawn image: part (0.5, 0, 0.5, 0.5) on a 200x200 image
    // at (0, -50) gives (100, -50, 100, 100).
    if (!detail_.isNull())
        detail_.draw(
            &p, QRectF(whole.x() + detailPart_.x() * whole.width(),
                       whole.y() + detailPart_.y() * whole.height(),
                       detailPart_.width() * whole.width(), detailPart_.height() * whole.height()));
}

}  // namespace platform
