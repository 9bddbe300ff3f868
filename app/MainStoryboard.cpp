#include "app/MainStoryboard.h"

#include "app/ZTIndexController.h"
#include "app/ZTLauncherController.h"
#include "platform/ui/ScreenFactory.h"
#include "wifi/WifiScreens.h"

// The sign-in and sign-up scenes belong to the account screens; until they are part of the
// build, the welcome screen opens plain stand-in screens for them.
#if __has_include("account/AccountScenes.h")
#include "account/AccountScenes.h"
#define ZT_HAVE_ACCOUNT_SCENES 1
#endif

void registerMainStoryboard() {
    using platform::ScreenFactory;
    const QString main = QStringLiteral("Main");
    ScreenFactory::registerScene(main, QString(), [] { return new ZTLauncherController(); });
    ScreenFactory::registerScene(main, QStringLiteral("index"),
                                 [] { return new ZTIndexController(); });
#ifdef ZT_HAVE_ACCOUNT_SCENES
    account::registerAccountScenes();
#endif
    wifi::registerWifiScreens();
}
