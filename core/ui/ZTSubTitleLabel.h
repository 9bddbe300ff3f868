#pragma once

#include "platform/ui/controls/Label.h"

// The subtitle label of the sign-up steps: the caption font in the hint colour.
class ZTSubTitleLabel : public platform::Label {
    Q_OBJECT
public:
    explicit ZTSubTitleLabel(QWidget* parent = nullptr);
};
