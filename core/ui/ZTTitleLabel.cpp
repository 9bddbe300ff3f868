/*
 * Sets the label to the system font at the title size.
 */
#include "core/ui/ZTTitleLabel.h"

#include "core/ui/Look.h"
#include "platform/ui/controls/Font.h"

ZTTitleLabel::ZTTitleLabel(QWidget* parent) : platform::Label(parent) {
    setFont(platform::systemFont(look::kTitleFontPt));
}
