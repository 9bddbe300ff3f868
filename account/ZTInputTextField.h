#pragma once

#include "platform/image/Image.h"
#include "platform/ui/controls/TextField.h"

// A text field drawn over a background picture (the forms' rounded white input box), in the
// system font of 15 points.
class ZTInputTextField : public platform::TextField {
    Q_OBJECT
public:
    explicit ZTInputTextField(QWidget* parent = nullptr);

    platform::Image background() const { return background_; }
    void setBackground(const platform::Image& image);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    platform::Image background_;
};
