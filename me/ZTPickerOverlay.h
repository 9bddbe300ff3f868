#pragma once

#include "platform/ui/screens/Overlay.h"

namespace platform {
class Button;
class PickerView;
}  // namespace platform

class QHBoxLayout;

// What the region picker and the school period picker share: a dimming that fades in, a white
// wheel 10 points above a 44-point "确定" at the bottom, and the confirm: the subclass reports
// the choice once, then the overlay fades out.
class ZTPickerOverlay : public platform::Overlay {
    Q_OBJECT
public:
    platform::PickerView* wheel() const { return wheel_; }

    // "确定": report, then fade out and go.
    void dissmiss();

protected:
    explicit ZTPickerOverlay(QWidget* parent = nullptr);

    // The row just above the wheel, for titles; empty unless filled.
    QHBoxLayout* headerRow() const { return header_; }
    virtual void report() = 0;

private:
    platform::PickerView* wheel_;
    QHBoxLayout* header_;
};
