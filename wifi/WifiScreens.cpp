/*
 * Maps each WiFi page's class name to a lambda that builds a fresh controller, so the screen
 * factory can create either page by name.
 */
#include "wifi/WifiScreens.h"

#include "platform/ui/screens/ScreenFactory.h"
#include "wifi/ZTHomeSchoolWifiController.h"
#include "wifi/ZTHomeUnicomWifiController.h"

namespace wifi {

void registerWifiScreens() {
    using platform::ScreenFactory;
    ScreenFactory::registerClass(QStringLiteral("ZTHomeSchoolWifiController"),
                                 [] { return new ZTHomeSchoolWifiController(); });
    ScreenFactory::registerClass(QStringLiteral("ZTHomeUnicomWifiController"),
                                 [] { return new ZTHomeUnicomWifiController(); });
}

}  // namespace wifi
