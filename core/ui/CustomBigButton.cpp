#include "core/ui/CustomBigButton.h"

namespace {
constexpr qreal kMinSide = 44.0;
}

CustomBigButton::CustomBigButton(QWidget* parent) : platform::Button(parent) {
    setTouchAreaMayExceedBounds(true);
}

QRectF CustomBigButton::touchArea() const {
    const qreal w = width(), h = height();
    const qreal dx = w < kMinSide ? (kMinSide - w) / 2 : 0;
    const qreal dy = h < kMinSide ? (kMinSide - h) / 2 : 0;
    return QRectF(0, 0, w, h).adjusted(-dx, -dy, dx, dy);
}

bool CustomBigButton::pointInside(const QPointF& point) const {
    // Edges count as inside, as a touch on the very border of a button does.
    const QRectF a = touchArea();
    return point.x() >= a.left() && point.x() <= a.right() && point.y() >= a.top() &&
           point.y() <= a.bottom();
}
