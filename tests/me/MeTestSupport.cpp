#include "tests/me/MeTestSupport.h"

#include <QJsonArray>
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/ZTRootViewController.h"
#include "core/AppConfig.h"
#include "core/Constant.h"
#include "core/cache/ZTSQLiteTool.h"
#include "me/ZTMyController.h"
#include "me/ZTSetUpController.h"
#include "me/ZTUserInfoController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageCache.h"
#include "platform/net/DataTask.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "platform/ui/screens/Window.h"

namespace zt::test {

void MeTest::SetUp() {
    standin = std::make_unique<StandIn>();
    ASSERT_TRUE(standin->isRunning());
    registerAppConfigDefaults();
    platform::Config::shared().set(QStringLiteral("api/host"), standin->apiHost());
    standin->signIn(kSid, StandIn::kSamplePhone);
    Constant::setSessionID(kSid);
    // Drops any stored "time" value so that each launch starts without one.
    platform::UserDefaults::standard().remove(QStringLiteral("time"));
}

void MeTest::launch() {
    Driver::Options options;
    // The window comes from the application (root() reads app->window()), so the driver is told
    // not to make its own.
    options.makeWindow = false;
    d = std::make_unique<Driver>(options);
    app = AppDelegate::launch();
    d->settle();
    ASSERT_TRUE(d->waitFor([this] { return qobject_cast<ZTRootViewController*>(root()); }, kWaitMs))
        << "the tabs never showed";
    // The tabs load their content and pictures as they show. Their requests reach the stand-in
    // in real time, so a busy machine would let them arrive in the middle of a test's own.
    const auto idle = [] {
        return platform::DataTask::unfinishedCount() == 0 &&
               platform::ImageCache::shared().loadingCount() == 0;
    };
    ASSERT_TRUE(d->waitFor(
        [&] {
            // Idle is checked before and after a settle, because a layout can start a new picture
            // load; both checks must pass in the same round.
            if (!idle()) return false;
            d->settle();  // what a reply shows may start a picture on the next layout
            return idle();
        },
        kWaitMs))
        << "the launch's requests never finished";
    // The application starts hearing the network once its first screen is up, from the launch's
    // preparing thread (slow on a busy machine); until it has heard, every row that needs the
    // network opens the error screen instead.
    ASSERT_TRUE(d->waitFor([] { return ZTSQLiteTool::shareTool().netFlag(); }, kWaitMs))
        << "the application never heard that the network is there";
}

// The application is deleted before the settle so that its pending events run while the platform
// singletons still exist. d is null in a test that never called launch().
void MeTest::TearDown() {
    delete app;
    app = nullptr;
    if (d) d->settle();
    platform::Application::shared().reset();
    platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    // The shared account, context and version are cleared so that the next test's launch does not
    // see this test's objects.
    Constant::setGlobalAccount(nullptr);
    Constant::setGlobalContext(nullptr);
    Constant::setGlobalVersion(nullptr);
    platform::UserDefaults::resetStandard();
    d.reset();
    standin.reset();
}

// Gives null before launch, after TearDown, or while the application has no window yet.
platform::ViewController* MeTest::root() const {
    return app && app->window() ? app->window()->rootViewController() : nullptr;
}

ZTMyController* MeTest::openMeTab() {
    auto* tabs = qobject_cast<platform::TabBarController*>(root());
    // EXPECT rather than ASSERT, because gtest's ASSERT only returns from void functions; the null
    // return makes the caller's ASSERT_NE fail instead.
    EXPECT_NE(tabs, nullptr);
    if (!tabs) return nullptr;
    // Button index 3 is the fourth tab, the Me tab.
    d->tap(tabs->tabBar()->button(3));
    d->settle();
    auto* me = qobject_cast<ZTMyController*>(d->topViewController());
    EXPECT_NE(me, nullptr) << "the Me tab is not in sight";
    return me;
}

ZTSetUpController* MeTest::openSettings() {
    ZTMyController* me = openMeTab();
    if (!me) return nullptr;
    d->tap(me->bakView());
    d->settle();
    // If another screen is on top, the cast yields null and the caller's ASSERT_NE stops the test.
    EXPECT_TRUE(waitForTop("ZTSetUpController"));
    return qobject_cast<ZTSetUpController*>(d->topViewController());
}

ZTUserInfoController* MeTest::openProfile() {
    ZTMyController* me = openMeTab();
    if (!me) return nullptr;
    d->tap(me->indView());
    EXPECT_TRUE(waitForTop("ZTUserInfoController"));
    auto* profile = qobject_cast<ZTUserInfoController*>(d->topViewController());
    // The profile screen loads its data on arrival; waiting for the progress display to clear,
    // then settling, leaves its rows filled and laid out.
    EXPECT_TRUE(waitForReply(kWaitMs));
    d->settle();
    return profile;
}

void MeTest::tap(const QString& text) {
    // d->tap returns false when no visible widget shows this text.
    EXPECT_TRUE(d->tap(text)) << "nothing shows " << text.toStdString();
    d->settle();
}

bool MeTest::waitForTop(const char* className, int timeoutMs) {
    const bool came = d->waitFor(
        [&] {
            auto* top = d->topViewController();
            return top && QString(top->metaObject()->className()) == className;
        },
        timeoutMs);
    // On timeout, writes the top screen, the progress display and any alert to stderr, so that the
    // failure message shows what was on screen.
    if (!came) {
        // What stood in the way, for the failure's message.
        auto* top = d->topViewController();
        std::fprintf(stderr, "waiting for %s: the top is %s, the display %s \"%s\", an alert %s\n",
                     className, top ? top->metaObject()->className() : "none",
                     d->hudVisible() ? "shows" : "is hidden", qPrintable(d->hudText()),
                     d->alert() ? qPrintable(d->alert()->message()) : "none");
    }
    return came;
}

bool MeTest::waitForHud(const QString& text, int timeoutMs) {
    return d->waitForHud(text, timeoutMs);
}

bool MeTest::waitForReply(int timeoutMs) {
    return d->waitForReply(timeoutMs);
}

bool MeTest::waitForAlert(const QString& message, int timeoutMs) {
    return d->waitForAlert(message, timeoutMs);
}

void MeTest::pause(int ms) {
    d->pause(ms);
}

QStringList MeTest::ops() const {
    QStringList out;
    for (const auto& r : standin->requests()) out << r.toObject().value("op").toString();
    return out;
}

QJsonObject MeTest::lastRequest(const QString& op) const {
    const QJsonArray all = standin->requests(op);
    // An empty object when no request with this op arrived, so later value() lookups fall back to
    // their defaults.
    return all.isEmpty() ? QJsonObject() : all.last().toObject();
}

// Header names are matched without regard to case. The first match in the object's key order wins,
// and an absent header gives an empty string.
QString MeTest::header(const QJsonObject& request, const QString& name) {
    const QJsonObject headers = request.value("headers").toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value().toString();
    return QString();
}

}  // namespace zt::test
