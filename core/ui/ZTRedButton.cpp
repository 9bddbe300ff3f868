/*
 * Sets up a red button: stretchable red background pictures for the normal, highlighted and
 * disabled states, and a white title in the normal state.
 */
#include "core/ui/ZTRedButton.h"

#include "core/ui/UIImageCommon.h"

ZTRedButton::ZTRedButton(QWidget* parent) : platform::Button(parent) {
    setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_red")), Normal);
    setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_red_hightlight")),
                       Highlighted);
    setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_disable")),
                       Disabled);
    setTitleColor(Qt::white, Normal);
}
