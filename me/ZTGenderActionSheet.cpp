#include "me/ZTGenderActionSheet.h"

#include "core/Constant.h"
#include "me/MeUi.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace {
constexpr int kButtonHeightPt = 50;

// Codes as ZTGender has them, with the picture names and the names a screen reader says.
constexpr const char* kIconNames[3] = {"securite_icon", "male_icon", "female_icon"};
const char* const kChoiceNames[3] = {"保密", "男", "女"};
}  // namespace

ZTGenderActionSheet::ZTGenderActionSheet(qint64 gender, QWidget* parent)
    : platform::Overlay(Transition::Slide, parent) {
    setAccessibleName(QStringLiteral("性别"));  // the row that opened it: read with the sheet
    platform::Button* confirm = me::confirmButton(this);
    setConfirmButton(confirm);

    setupResource();
    platform::Button* secret = choiceButton(0, QString::fromUtf8(kChoiceNames[0]));
    platform::Button* male = choiceButton(1, QString::fromUtf8(kChoiceNames[1]));
    platform::Button* female = choiceButton(2, QString::fromUtf8(kChoiceNames[2]));

    // From the top: male, line, female, line, secret, the gap (the dimming shows), "确定".
    platform::Column(this)
        .stretch()
        .block(male, kButtonHeightPt)
        .block(look::separator(this))
        .block(female, kButtonHeightPt)
        .block(look::separator(this))
        .block(secret, kButtonHeightPt)
        .gap(me::kConfirmGapPt)
        .block(confirm, kButtonHeightPt);
    setupState(gender);
}

void ZTGenderActionSheet::setupResource() {
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(kIconNames[i]);
        icons_[i] = platform::Image::named(name);
        pressedIcons_[i] = platform::Image::named(name + QStringLiteral("_press"));
    }
}

platform::Button* ZTGenderActionSheet::choiceButton(quint64 code, const QString& name) {
    auto* button = new platform::Button(this);
    button->setAccessibleName(name);
    // One of three, the chosen one said to be so.
    button->setSelectionReading(platform::Button::SelectionReading::Choice);
    button->setBackgroundRole(QPalette::Window);
    look::setBackgroundColor(button, Qt::white);
    button->setImage(icons_[code]);
    button->setImage(pressedIcons_[code], platform::Button::Selected);
    buttons_[code] = button;
    connect(button, &QAbstractButton::clicked, this, [this, code] {
        genderType_ = code;
        setupState(qint64(code));
    });
    return button;
}

void ZTGenderActionSheet::setupState(qint64 code) {
    const bool known = code >= 0 && code <= 2;
    genderType_ = known ? quint64(code) : 0;
    // The chosen button in its selected state: its pressed picture, and "selected" to a screen
    // reader (the current one as the sheet comes).
    for (int i = 0; i < 3; ++i) buttons_[i]->setSelected(known && i == code);
}
