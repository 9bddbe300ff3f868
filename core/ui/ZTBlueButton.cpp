#include "core/ui/ZTBlueButton.h"

#include "core/ui/UIImageCommon.h"

ZTBlueButton::ZTBlueButton(QWidget* parent) : platform::Button(parent) {
    setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn")), Normal);
    setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_highlight")),
                       Highlighted);
    setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_disable")),
                       Disabled);
    setTitleColor(Qt::white, Normal);
    // Blue is the main action of its screen: Return in the screen's last field presses it.
    setDefault(true);
}
