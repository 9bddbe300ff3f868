/*
 * Sets the label to the caption font and the hint text colour.
 */
#include "core/ui/ZTSubTitleLabel.h"

#include "core/ui/Look.h"
#include "platform/ui/controls/Font.h"

ZTSubTitleLabel::ZTSubTitleLabel(QWidget* parent) : platform::Label(parent) {
    setFont(platform::systemFont(look::kCaptionFontPt));
    setTextColor(look::hintTextColor());
}
