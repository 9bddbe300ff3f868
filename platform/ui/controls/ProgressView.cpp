/*
 * Paints a bar from the left edge across the progress share of the width, blue unless tinted, and
 * lets mouse events pass through to what lies beneath.
 */
#include "platform/ui/controls/ProgressView.h"

#include <QPainter>

namespace platform {

ProgressView::ProgressView(QWidget* parent) : QWidget(parent), tint_(0, 122, 255) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressView::setProgress(float progress) {
    // 1.5 fills the whole width and -0.2 paints nothing.
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    update();
}

void ProgressView::setTintColor(const QColor& color) {
    tint_ = color;
    update();
}

void ProgressView::paintEvent(QPaintEvent*) {
    if (progress_ <= 0) return;
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width() * progress_, height()), tint_);
}

}  // namespace platform
