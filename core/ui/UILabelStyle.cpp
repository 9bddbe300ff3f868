/*
 * Styles the profile rows' value labels with the shared body size and secondary text colour.
 */
#include "core/ui/UILabelStyle.h"

#include "core/ui/Look.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"

void UILabelStyle::userInfoStyle(platform::Label* label) {
    label->setFont(platform::systemFont(look::kBodyFontPt));
    label->setTextColor(look::secondaryTextColor());
}
