#pragma once

#include "platform/ui/Label.h"

// The subtitle label of the sign-up steps: system font of 12 points in RGB 153, 153, 153.
class ZTSubTitleLabel : public platform::Label {
    Q_OBJECT
public:
    explicit ZTSubTitleLabel(QWidget* parent = nullptr);
};
