#pragma once

#include <QtGlobal>

#include "platform/image/Image.h"
#include "platform/ui/screens/Overlay.h"

namespace platform {
class Button;
}

// The gender sheet: male, female and secret over "确定", 212 points at the bottom of a dimmed
// whole screen that slides in and out. It only holds the choice (`genderType`, the codes of
// ZTGender); the presenter watches "确定", sends the code and dismisses the sheet.
class ZTGenderActionSheet : public platform::Overlay {
    Q_OBJECT
public:
    // A code outside 0 to 2 shows no choice and holds 0.
    explicit ZTGenderActionSheet(qint64 gender, QWidget* parent = nullptr);

    // On: a tap outside the buttons closes the sheet.
    void setIsClickBlankDismiss(bool on) { setTapBlankDismiss(on); }
    quint64 genderType() const { return genderType_; }

    platform::Button* securiteButton() const { return buttons_[0]; }
    platform::Button* maleButton() const { return buttons_[1]; }
    platform::Button* femaleButton() const { return buttons_[2]; }

private:
    void setupResource();
    platform::Button* choiceButton(quint64 code, const QString& name);
    // Selects the code's button (its pressed picture) and no other; none for a code outside 0
    // to 2.
    void setupState(qint64 code);

    quint64 genderType_ = 0;
    platform::Button* buttons_[3] = {};
    platform::Image icons_[3];
    platform::Image pressedIcons_[3];
};
