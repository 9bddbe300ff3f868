#include "core/ui/UILabelStyle.h"

#include "core/ui/Look.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

void UILabelStyle::userInfoStyle(platform::Label* label) {
    label->setFont(platform::systemFont(look::kBodyFontPt));
    label->setTextColor(look::secondaryTextColor());
}
