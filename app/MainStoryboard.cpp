/*
 * Registers the storyboard "Main" with the screen factory: the launcher under the empty scene name
 * and the welcome screen under "index". It then has the account and Wi-Fi screens register
 * themselves.
 */
#include "app/MainStoryboard.h"

#include "account/AccountScenes.h"
#include "app/ZTIndexController.h"
#include "app/ZTLauncherController.h"
#include "platform/ui/screens/ScreenFactory.h"
#include "wifi/WifiScreens.h"

void registerMainStoryboard() {
    using platform::ScreenFactory;
    const QString main = QStringLiteral("Main");
    ScreenFactory::registerScene(main, QString(), [] { return new ZTLauncherController(); });
    ScreenFactory::registerScene(main, QStringLiteral("index"),
                                 [] { return new ZTIndexController(); });
    account::registerAccountScenes();
    wifi::registerWifiScreens();
}
