// What the first screen waits for: the launch registrations (push, analytics, the network watch)
// come once the first screen after the launcher has been painted, in their order, and neither
// the web engine, the camera's libraries, the signing module, the keyring library nor the network
// watcher's libraries are loaded to show it, nor the progress display made (it draws its icons).
// A launcher request that fails before then asks for the watcher at once.
#include <gtest/gtest.h>

#include <QFile>

#include "app/ZTIndexController.h"
#include "app/ZTLauncherController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "tests/app/AppFixture.h"

using namespace zt::test;

namespace {

bool libraryLoaded(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

}  // namespace

TEST_F(AppRun, LaunchWorkWaitsForTheFirstScreenAndNoWebEngineCameraSigningOrKeyringIsLoaded) {
    if (libraryLoaded("libQt6WebEngineCore") || libraryLoaded("libQt6Multimedia") ||
        libraryLoaded("libzt_signing") || libraryLoaded("libzt_keychain") ||
        libraryLoaded("/networkinformation/"))
        GTEST_SKIP() << "an earlier test in this process loaded them; run this test alone";

    Driver::Options o;
    o.makeWindow = false;
    driver = std::make_unique<Driver>(o);
    app = AppDelegate::launch();
    struct AtFirstFrame {
        int badgeResets = -1, analyticsStarts = -1;
        qsizetype registrations = -1;
        bool hudMade = true;
    } seen;
    QObject::connect(app->window(), &platform::Window::firstFramePainted, [&] {
        seen = {push.badgeResets, analytics.starts, push.registeredTypes.size(),
                platform::ProgressHUD::sharedIfMade() != nullptr};
    });
    // The launcher hands over to the welcome screen.
    struct AtFirstScreen {
        int analyticsStarts = -1;
        bool watcherLoaded = true;
    } atScreen;
    QObject::connect(app->window(), &platform::Window::rootViewControllerChanged, [&] {
        if (atScreen.analyticsStarts < 0)
            atScreen = {analytics.starts, libraryLoaded("/networkinformation/")};
    });
    ASSERT_TRUE(driver->waitFor([&] { return !push.launchOptions.isEmpty(); }, 10000));

    EXPECT_EQ(seen.analyticsStarts, 0);
    EXPECT_EQ(seen.registrations, 0);
    EXPECT_FALSE(seen.hudMade);
    EXPECT_EQ(atScreen.analyticsStarts, 0);
    EXPECT_FALSE(atScreen.watcherLoaded);
    EXPECT_TRUE(rootAs<ZTIndexController>());
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(push.registeredTypes.size(), 1);
    EXPECT_FALSE(libraryLoaded("libQt6WebEngineCore"));
    EXPECT_FALSE(libraryLoaded("libQt6Multimedia"));
    EXPECT_FALSE(libraryLoaded("libzt_signing"));
    EXPECT_FALSE(libraryLoaded("libqt6keychain"));
}

TEST_F(AppRun, ALauncherRequestThatFailsStartsTheNetworkWatchAndEndsAtTheAlert) {
    platform::Config::shared().set(QStringLiteral("api/host"), QStringLiteral("127.0.0.1:1"));
    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_TRUE(rootAs<ZTLauncherController>());
    EXPECT_TRUE(platform::ReachabilityMonitor::shared().isMonitoring());
    EXPECT_EQ(analytics.starts, 1);
}
