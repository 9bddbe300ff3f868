/*
 * Drives the whole application, or its screens alone, against a StandIn for each pay test. SetUp
 * starts the StandIn and points the config's API host, pay host, gateway and private key at it.
 * launch builds a windowless Driver and starts AppDelegate. quit deletes the application and
 * clears the globals it set, so a later launch starts from nothing. Every other helper works
 * through the Driver `d`, so launch or openScreens must run first. runScript and the waitFor
 * wrappers block on the Driver's loop until their condition holds or they time out.
 */
#include "tests/pay/PayTestSupport.h"

#include <QImage>
#include <QLineEdit>

#include "app/AppDelegate.h"
#include "app/ZTIndexController.h"
#include "core/AppConfig.h"
#include "core/Constant.h"
#include "pay/ZTForidenWebViewController.h"
#include "pay/ZTPayController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HostMapping.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/Window.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/PayKeys.h"

namespace zt::test {

void PayTest::SetUp() {
    standin = std::make_unique<StandIn>();
    // Stops the test before any config points at a StandIn that did not come up.
    ASSERT_TRUE(standin->isRunning());
    registerAppConfigDefaults();
    auto& config = platform::Config::shared();
    config.set(QStringLiteral("api/host"), standin->apiHost());
    config.set(QStringLiteral("pay/host"), payHost());
    config.set(QStringLiteral("pay/gateway"), standin->baseUrl() + QStringLiteral("/gateway"));
    config.set(QStringLiteral("pay/privateKey"), payKeys().privateKey);
    // The test main maps the domain for the web engine; the HTTP client is told here.
    platform::net::mapDomainToAddress(QStringLiteral("campus.test"));
}

void PayTest::TearDown() {
    // quit returns at once when only openScreens ran, so `d` is reset here as well. The StandIn
    // goes last, after the application and the session ID that used it.
    quit();
    d.reset();
    platform::net::clearDomainMappings();
    Constant::setSessionID(QString());
    standin.reset();
}

QString PayTest::payHost() const {
    // For a StandIn on port 8443 this gives "pay.campus.test:8443".
    return QStringLiteral("pay.campus.test:%1").arg(standin->port());
}

void PayTest::launch() {
    Driver::Options options;
    // No Driver window: AppDelegate makes its own, and root() reads it through app->window().
    options.makeWindow = false;
    d = std::make_unique<Driver>(options);
    app = AppDelegate::launch();
    d->settle();
    // Polls for up to 10000 ms until the window's root is the ZTIndexController.
    ASSERT_TRUE(d->waitFor([this] { return qobject_cast<ZTIndexController*>(root()); }, 10000))
        << "the welcome screen never showed";
}

void PayTest::quit() {
    if (!app) return;
    // The application goes first and the Driver settles after it, so events it left queued run
    // while the loop still exists. The account, context and version globals are cleared after
    // that.
    delete app;
    app = nullptr;
    d->settle();
    platform::Application::shared().reset();
    Constant::setGlobalAccount(nullptr);
    Constant::setGlobalContext(nullptr);
    Constant::setGlobalVersion(nullptr);
    platform::UserDefaults::resetStandard();
    d.reset();
}

platform::ViewController* PayTest::root() const {
    // Null before launch, after quit, or while the application has no window.
    return app && app->window() ? app->window()->rootViewController() : nullptr;
}

void PayTest::signIn(const QString& phone) {
    auto* index = qobject_cast<ZTIndexController*>(root());
    ASSERT_NE(index, nullptr);
    d->tap(reinterpret_cast<QWidget*>(index->loginButton()));
    d->settle();
    ASSERT_TRUE(waitForTop("ZTLoginPhoneController"));
    // Each field is cleared before typing, so text left from an earlier run is not joined to the
    // new text.
    for (const auto& [name, text] :
         {std::pair{"phoneTextField", phone}, std::pair{"passwordTextField", QString("123456")}}) {
        auto* field = qobject_cast<QLineEdit*>(d->findByName(name));
        ASSERT_NE(field, nullptr) << name;
        field->clear();
        d->type(field, text);
    }
    tap(QStringLiteral("登录"));
    ASSERT_TRUE(waitForHud(QStringLiteral("登陆成功")));
    // Lets one second of Driver time pass after the HUD text shows.
    d->advance(1000);
}

void PayTest::openScreens(const QString& sid) {
    // The StandIn learns the session before the app's Constant does. The Driver here uses default
    // Options, so it makes its own window.
    standin->signIn(sid, StandIn::kPayingPhone);
    Constant::setSessionID(sid);
    d = std::make_unique<Driver>();
}

QString PayTest::runScript(platform::WebView* web, const QString& script) {
    std::optional<QString> out;
    web->evaluateJavaScript(script, web, [&](const QVariant& v) { out = v.toString(); });
    d->waitFor([&] { return out.has_value(); }, 10000);
    // When no answer comes within 10000 ms, `out` stays empty and a null QString is returned.
    return out.value_or(QString());
}

bool PayTest::waitForPageText(platform::WebView* web, const QString& text, int timeoutMs) {
    return d->waitFor(
        [&] {
            // The page is queried only once loading has ended. Each poll runs a script, which
            // itself may wait up to 10 s.
            return !web->isLoading() &&
                   runScript(web, QStringLiteral("document.body ? document.body.innerText : ''"))
                       .contains(text);
        },
        timeoutMs);
}

void PayTest::clickLink(platform::WebView* web, const QString& id) {
    // The trailing 'ok' gives the script a result for the callback to report.
    runScript(web, QStringLiteral("document.getElementById('%1').click(); 'ok'").arg(id));
}

bool PayTest::waitForTop(const char* className, int timeoutMs) {
    return d->waitFor(
        [&] {
            auto* top = d->topViewController();
            // Exact class name match: a subclass of the named class does not count.
            return top && QString(top->metaObject()->className()) == className;
        },
        timeoutMs);
}

ZTForidenWebViewController* PayTest::openLoadedGatePage() {
    launch();
    signIn(StandIn::kPayingPhone);
    // Each stage returns null on its own timeout: the gate appears, then its text is in, then the
    // HUD is gone.
    if (!d->waitFor([this] { return gate() != nullptr; })) return nullptr;
    ZTForidenWebViewController* page = gate();
    if (!waitForPageText(page->mainWebView(), QStringLiteral("立即缴费"))) return nullptr;
    if (!d->waitFor([&] { return !d->hudVisible(); })) return nullptr;
    return page;
}

ZTForidenWebViewController* PayTest::gate() const {
    auto* nav = d->navigationController();
    // The bottom of the navigation stack; value(0) yields null when the stack is empty.
    return nav ? qobject_cast<ZTForidenWebViewController*>(nav->viewControllers().value(0))
               : nullptr;
}

ZTPayController* PayTest::checkout() const {
    return qobject_cast<ZTPayController*>(d->topViewController());
}

bool PayTest::waitForOrder(int timeoutMs) {
    return d->waitFor([this] { return checkout() && checkout()->priceLabel(); }, timeoutMs);
}

bool PayTest::waitForHud(const QString& text, int timeoutMs) {
    return d->waitForHud(text, timeoutMs);
}

void PayTest::tap(const QString& text) {
    // EXPECT, not ASSERT, so a missing control is recorded and the test goes on.
    EXPECT_TRUE(d->tap(text)) << "nothing shows " << text.toStdString();
}

void PayTest::pause(int ms) {
    d->pause(ms);
}

}  // namespace zt::test
