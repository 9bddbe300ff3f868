#pragma once

#include "platform/ui/controls/Button.h"

// The red button (signing out of a WiFi network): stretchable "btn_red" pictures, white title.
class ZTRedButton : public platform::Button {
    Q_OBJECT
public:
    explicit ZTRedButton(QWidget* parent = nullptr);
};
