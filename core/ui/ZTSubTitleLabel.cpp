#include "core/ui/ZTSubTitleLabel.h"

#include "core/ui/UIColorExtension.h"
#include "platform/ui/Font.h"

ZTSubTitleLabel::ZTSubTitleLabel(QWidget* parent) : platform::Label(parent) {
    setFont(platform::systemFont(12));
    setTextColor(UIColorExtension::colorWithRGB(153, 153, 153));
}
