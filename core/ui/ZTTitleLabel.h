#pragma once

#include "platform/ui/controls/Label.h"

// The title label of the sign-up steps: system font of 15 points.
class ZTTitleLabel : public platform::Label {
    Q_OBJECT
public:
    explicit ZTTitleLabel(QWidget* parent = nullptr);
};
