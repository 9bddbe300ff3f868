#include "core/ui/UILabelStyle.h"

#include "core/ui/UIColorExtension.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

void UILabelStyle::userInfoStyle(platform::Label* label) {
    label->setFont(platform::systemFont(14));
    label->setTextColor(UIColorExtension::colorWithRGB(102, 102, 102));
}
