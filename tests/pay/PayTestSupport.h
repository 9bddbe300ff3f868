#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

#include "tests/support/Driver.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/StandIn.h"

class AppDelegate;
class ZTForidenWebViewController;
class ZTPayController;

namespace platform {
class NavigationController;
class ViewController;
class WebView;
}  // namespace platform

namespace zt::test {

// The payment screens against their own stand-in: the payment server at
// "pay.campus.test:<port>" (reached through the loopback mapping of "campus.test", by the web
// engine and the HTTP client alike), its gateway, and the tests' throwaway merchant key.
class PayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // --- the whole application ----------------------------------------------------------------
    // Starts the application as at process start; leaves the welcome screen in sight.
    void launch();
    void quit();
    // Signs in through the phone sign-in screen of the welcome screen.
    void signIn(const QString& phone);
    // Starts the application, signs the paying account in and waits for the gate page's first
    // load to end, its progress gone; null when it did not.
    ZTForidenWebViewController* openLoadedGatePage();
    platform::ViewController* root() const;

    // --- the screens alone (no application) ---------------------------------------------------
    // A driver with its own window, the session `sid` signed in to the paying account.
    void openScreens(const QString& sid = QStringLiteral("pay-screens-session"));

    // --- web pages ----------------------------------------------------------------------------
    // Runs script in the page and returns its result as text (null when it never answered).
    QString runScript(platform::WebView* web, const QString& script);
    // Waits until the page's text holds `text`.
    bool waitForPageText(platform::WebView* web, const QString& text, int timeoutMs = 20000);
    // Clicks the page's link with that id, as a person would.
    void clickLink(platform::WebView* web, const QString& id);

    // --- screens ------------------------------------------------------------------------------
    bool waitForTop(const char* className, int timeoutMs = 10000);
    ZTForidenWebViewController* gate() const;
    ZTPayController* checkout() const;
    // Waits until the checkout on top has its order on screen.
    bool waitForOrder(int timeoutMs = 10000);
    bool waitForHud(const QString& text, int timeoutMs = 10000);
    void tap(const QString& text);
    void pause(int ms);

    QString payHost() const;

    std::unique_ptr<StandIn> standin;
    FakePushClient push;
    FakeAnalytics analytics;
    FakeWeChat wechat;
    Installed<platform::PushClient> pushGuard{&push};
    Installed<platform::Analytics> analyticsGuard{&analytics};
    Installed<platform::WeChat> wechatGuard{&wechat};
    std::unique_ptr<Driver> d;
    AppDelegate* app = nullptr;
};

// As PayTest, with the recording payment client in place of the local one.
class PayFakeClientTest : public PayTest {
protected:
    FakePaymentClient payment;
    Installed<platform::PaymentClient> paymentGuard{&payment};
};

}  // namespace zt::test
