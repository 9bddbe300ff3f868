/*
 * PageControl draws one dot for each page in a centred row, with the current page in its own
 * colour. The page count and the current page are kept consistent by clamping, and the accessible
 * name follows the current page. It ignores the mouse, so touches reach the widgets beneath it.
 */
#include "platform/ui/PageControl.h"

#include <QPainter>

namespace platform {
namespace {
// Dots are 7 pixels wide, and their left edges are 16 pixels apart.
constexpr qreal kDot = 7;
constexpr qreal kPitch = 16;
}  // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal PageControl::widthForNumberOfPages(int pages) {
    // Three pages take 2 × 16 + 7 = 39 pixels; zero or fewer take none.
    return pages <= 0 ? 0 : (pages - 1) * kPitch + kDot;
}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Clamps the current page again, since it may lie past a smaller count.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) {
    // With 5 pages, 7 becomes 4 and -1 becomes 0; with no pages it is 0.
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    // What the dots show: the page and the count.
    setAccessibleName(QStringLiteral("%1/%2").arg(current_ + 1).arg(pages_));
    update();
}

void PageControl::setPageIndicatorColor(const QColor& c) {
    color_ = c;
    update();
}

void PageControl::setCurrentPageIndicatorColor(const QColor& c) {
    currentColor_ = c;
    update();
}

void PageControl::paintEvent(QPaintEvent*) {
    if (pages_ <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A 100-pixel-wide control with 3 pages starts at (100 − 39) / 2 = 30.5.
    qreal x = (width() - widthForNumberOfPages(pages_)) / 2;
    const qreal y = (height() - kDot) / 2;
    for (int i = 0; i < pages_; ++i) {
        p.setBrush(i == current_ ? currentColor_ : color_);
        p.drawEllipse(QRectF(x + i * kPitch, y, kDot, kDot));
    }
}

}  // namespace platform
