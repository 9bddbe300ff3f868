#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <memory>

#include "tests/support/Driver.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

class AppDelegate;
class ZTMyController;
class ZTSetUpController;
class ZTUserInfoController;

namespace platform {
class ViewController;
}

namespace zt::test {

// The whole application against its own stand-in, started with a session the stand-in has
// signed in to the sample student 13800000001 (小明), so the launcher leads to the tabs. Outside
// services are recording fakes; time is virtual, replies arrive in real time (waitFor).
class MeTest : public ::testing::Test, protected FakeServices {
protected:
    static constexpr const char* kSid = "sid-me-0123456789";

    void SetUp() override;
    void TearDown() override;

    // Starts the application (set user defaults and knobs before) and waits until the requests
    // of its start have been answered.
    void launch();

    // Selects the Me tab and returns its screen.
    ZTMyController* openMeTab();
    // From the Me tab: its row "设置".
    ZTSetUpController* openSettings();
    // From the Me tab: its header, the profile loaded.
    ZTUserInfoController* openProfile();
    // Taps the visible widget with this text; fails the test when there is none.
    void tap(const QString& text);
    // Waits until the screen in sight at the top is of this class.
    bool waitForTop(const char* className, int timeoutMs = kWaitMs);
    // Waits (real time) until the display shows this text.
    bool waitForHud(const QString& text, int timeoutMs = kWaitMs);
    // Waits until the display shows no progress any more (the reply has arrived).
    bool waitForReply(int timeoutMs = kWaitMs);
    bool waitForAlert(const QString& message, int timeoutMs = kWaitMs);
    // Spins the event loop for ms of real time (a reply that should not come).
    void pause(int ms = 300);
    // The ops the stand-in received, oldest first.
    QStringList ops() const;
    QJsonObject lastRequest(const QString& op) const;
    static QString header(const QJsonObject& request, const QString& name);
    platform::ViewController* root() const;

    std::unique_ptr<StandIn> standin;
    std::unique_ptr<Driver> d;
    AppDelegate* app = nullptr;
};

}  // namespace zt::test
