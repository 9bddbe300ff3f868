#pragma once

// A run of the whole application against the stand-in service: its own stand-in, recording
// fakes of the outside services, the configuration pointing at the stand-in, and a driver on the
// window the application makes. quit() ends a run so that a test can start the next one.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "app/AppDelegate.h"
#include "app/ZTRootViewController.h"
#include "core/AppConfig.h"
#include "core/Constant.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageCache.h"
#include "platform/net/DataTask.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/Window.h"
#include "tests/support/Accessibility.h"
#include "tests/support/Driver.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/StandIn.h"

namespace zt::test {

class AppRun : public ::testing::Test, protected FakeServices {
protected:
    StandIn standin;
    std::unique_ptr<Driver> driver;
    AppDelegate* app = nullptr;

    void SetUp() override {
        ASSERT_TRUE(standin.isRunning());
        registerAppConfigDefaults();
        platform::Config::shared().set(QStringLiteral("api/host"), standin.apiHost());
    }
    void TearDown() override {
        quit();
        platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    }

    // Starts the application as the platform would at process start.
    void launch(const QVariantMap& options = {}) {
        Driver::Options o;
        o.makeWindow = false;
        driver = std::make_unique<Driver>(o);
        app = AppDelegate::launch(options);
        driver->settle();
    }
    // Starts the application with a session the stand-in has signed in to the sample student,
    // and waits until the tabs show their first content.
    void launchSignedIn(const QString& sid) {
        standin.signIn(sid, StandIn::kSamplePhone);
        Constant::setSessionID(sid);
        launch();
        ASSERT_TRUE(waitForRoot<ZTRootViewController>());
        ASSERT_TRUE(waitForIdle());
    }
    // Ends the run: window, delegate and the application's in-memory state go; what a process
    // keeps on disk (user defaults, the cache database) stays for the next run.
    void quit() {
        if (!app) return;
        delete app;
        app = nullptr;
        driver->settle();
        platform::Application::shared().reset();
        Constant::setGlobalAccount(nullptr);
        Constant::setGlobalContext(nullptr);
        Constant::setGlobalVersion(nullptr);
        platform::UserDefaults::resetStandard();
        driver.reset();
    }

    platform::ViewController* root() const {
        return app && app->window() ? app->window()->rootViewController() : nullptr;
    }
    template <class T>
    T* rootAs() const {
        return qobject_cast<T*>(root());
    }
    template <class T>
    bool waitForRoot(int timeoutMs = 10000) {
        return driver->waitFor([this] { return rootAs<T>() != nullptr; }, timeoutMs);
    }
    // Waits until every request and picture asked for so far has been answered and what the
    // replies show has been laid out (which may ask for more pictures).
    bool waitForIdle(int timeoutMs = 20000) {
        const auto idle = [] {
            return platform::DataTask::unfinishedCount() == 0 &&
                   platform::ImageCache::shared().loadingCount() == 0;
        };
        return driver->waitFor(
            [&] {
                if (!idle()) return false;
                driver->settle();
                return idle();
            },
            timeoutMs);
    }
    bool waitForAlert(int timeoutMs = 10000) {
        return driver->waitFor([this] { return driver->alert() != nullptr; }, timeoutMs);
    }
    // The ops of the requests the stand-in received, oldest first.
    QStringList ops() const {
        QStringList out;
        for (const auto& r : standin.requests()) out << r.toObject().value("op").toString();
        return out;
    }
    QString header(const QJsonObject& request, const QString& name) const {
        const QJsonObject headers = request.value("headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value().toString();
        return QString();
    }
};

// A signed-in run used as a screen reader uses it: accessibility switched on before the launch,
// and the window's accessible tree to start from.
class ScreenReaderRun : public AppRun {
protected:
    void SetUp() override {
        AppRun::SetUp();
        activateAccessibility();
        launchSignedIn(QStringLiteral("sid-screen-reader"));
    }
    QAccessibleInterface* window() const { return accessibleOf(app->window()); }
};

}  // namespace zt::test
