#pragma once

#include "platform/ui/controls/Button.h"

// A button whose touch area never falls below 44 x 44 points: a side shorter than 44 grows by
// half the difference on both ends, around the button's own bounds.
class CustomBigButton : public platform::Button {
    Q_OBJECT
public:
    explicit CustomBigButton(QWidget* parent = nullptr);
    bool pointInside(const QPointF& point) const override;
    // The touch area in the button's own coordinates.
    QRectF touchArea() const;
};
