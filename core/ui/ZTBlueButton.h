#pragma once

#include "platform/ui/controls/Button.h"

// The blue button of a screen's main action: stretchable "btn" pictures per state, white title.
class ZTBlueButton : public platform::Button {
    Q_OBJECT
public:
    explicit ZTBlueButton(QWidget* parent = nullptr);
};
