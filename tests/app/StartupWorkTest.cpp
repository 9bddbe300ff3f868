// What the first screen waits for: the launch registrations (push, analytics, the network watch)
// come after the first frame, in their order, and neither the web engine, the camera's libraries,
// the signing module nor the keyring library are loaded to show it, nor the progress display
// made (it draws its icons).
#include <gtest/gtest.h>

#include <QFile>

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

TEST_F(AppRun, LaunchWorkWaitsForTheFirstFrameAndNoWebEngineCameraSigningOrKeyringIsLoaded) {
    if (libraryLoaded("libQt6WebEngineCore") || libraryLoaded("libQt6Multimedia") ||
        libraryLoaded("libzt_signing") || libraryLoaded("libzt_keychain"))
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
    ASSERT_TRUE(driver->waitFor([&] { return !push.launchOptions.isEmpty(); }, 10000));

    EXPECT_EQ(seen.analyticsStarts, 0);
    EXPECT_EQ(seen.registrations, 0);
    EXPECT_FALSE(seen.hudMade);
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(push.registeredTypes.size(), 1);
    EXPECT_FALSE(libraryLoaded("libQt6WebEngineCore"));
    EXPECT_FALSE(libraryLoaded("libQt6Multimedia"));
    EXPECT_FALSE(libraryLoaded("libzt_signing"));
    EXPECT_FALSE(libraryLoaded("libqt6keychain"));
}
