// The payment gate page: the addresses it acts on, its reload on every appearance, a redirect
// that takes no session to another host, and a failed load that leaves it usable.
#include <QPointer>

#include "app/ZTRootViewController.h"
#include "pay/ZTForidenWebViewController.h"
#include "pay/ZTPayController.h"
#include "platform/foundation/Config.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/web/WebView.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/Accessibility.h"

using namespace zt::test;

namespace {

struct AddressCase {
    const char* name;
    QString address;
    bool opensCheckout;
    QString type;
    QString orderID;
};

class GateAddresses : public PayTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(GateAddresses, OpenTheCheckoutOnlyForAPaymentAddressAndLoadEveryOne) {
    openScreens();
    auto* gatePage = new ZTForidenWebViewController();
    d->showInNavigation(gatePage);
    ASSERT_TRUE(waitForPageText(gatePage->mainWebView(), QStringLiteral("立即缴费")));

    EXPECT_TRUE(gatePage->requestEventProcess(GetParam().address));
    d->settle();
    if (GetParam().opensCheckout) {
        ASSERT_NE(checkout(), nullptr);
        EXPECT_EQ(checkout()->type(), GetParam().type);
        EXPECT_EQ(checkout()->orderID(), GetParam().orderID);
    } else {
        EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTForidenWebViewController"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GateAddresses,
    ::testing::Values(
        AddressCase{"names_do_not_matter", "http://pay.campus.test/payment?a=T&b=O", true, "T",
                    "O"},
        AddressCase{"order_id_runs_to_the_third_equals",
                    "http://pay.campus.test/payment?a=X&b=Y&c=Z", true, "X", "Y&c"},
        AddressCase{"type_without_ampersand_taken_whole", "http://h/payment?a=X=Y", true, "X", "Y"},
        AddressCase{"anywhere_in_the_address", "http://payment.campus.test/x?a=1&b=2", true, "1",
                    "2"},
        AddressCase{"the_page_itself_upper_case", "http://pay.campus.test/Payment/Require", false,
                    "", ""},
        AddressCase{"fewer_than_two_equals", "http://pay.campus.test/payment?a=T", false, "", ""},
        AddressCase{"no_equals", "http://pay.campus.test/payment", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayTest, APageThatRedirectsToAnotherHostTakesNoSessionThere) {
    openScreens("gate-redirect-session");
    // Both the first load and the reload of the first appearance move to 127.0.0.1, a host
    // outside the service's domain.
    standin->redirect("Require", standin->baseUrl() + QStringLiteral("/elsewhere"), 2);
    auto* gatePage = new ZTForidenWebViewController();
    d->showInNavigation(gatePage);
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("elsewhere") >= 1; }, 20000));
    ASSERT_TRUE(d->waitFor([&] { return !gatePage->mainWebView()->isLoading(); }, 20000));
    const QJsonObject asked = standin->requests("Require").first().toObject();
    EXPECT_EQ(asked["headers"].toObject()["SID"].toString(), "gate-redirect-session")
        << "the service's own page gets the session";
    for (const auto& request : standin->requests("elsewhere")) {
        const QJsonObject headers = request.toObject()["headers"].toObject();
        EXPECT_FALSE(headers.contains("SID"));
        EXPECT_FALSE(headers.value("Cookie").toString().contains("SID="));
    }
}

TEST_F(PayTest, ComingBackToAPaymentAddressReloadsItAndOpensANewCheckout) {
    openScreens();
    standin->set("paymentRedirect", false);
    auto* gatePage = new ZTForidenWebViewController();
    d->showInNavigation(gatePage);
    ASSERT_TRUE(waitForPageText(gatePage->mainWebView(), QStringLiteral("立即缴费")));
    clickLink(gatePage->mainWebView(), "pay");
    ASSERT_TRUE(waitForTop("ZTPayController"));
    QPointer<ZTPayController> first = checkout();
    ASSERT_TRUE(waitForPageText(gatePage->mainWebView(), QStringLiteral("正在打开支付")));
    ASSERT_TRUE(gatePage->mainWebView()->url().toString().contains("payment?"));
    // The checkout's "请稍等" takes the touches until its order is in; on a busy machine the
    // order may come after the page.
    ASSERT_TRUE(waitForOrder());
    ASSERT_TRUE(d->waitFor([this] { return !d->hudVisible(); }));

    d->tap(d->findByName("navigationBackButton"));
    ASSERT_TRUE(d->waitFor([&] { return !first && checkout() != nullptr; }));
    EXPECT_EQ(d->navigationStackNames(),
              QStringList({"ZTForidenWebViewController", "ZTPayController"}));
    EXPECT_EQ(checkout()->type(), "1");
}

TEST_F(PayTest, AFailedLoadLeavesThePageUsableAndOffersANewAttempt) {
    openScreens();
    platform::Config::shared().set("pay/host", "pay.campus.test:1");  // nothing listens there
    auto* gatePage = new ZTForidenWebViewController();
    d->showInNavigation(gatePage);
    ASSERT_TRUE(d->waitFor([&] { return d->alert() != nullptr; }, 20000));
    EXPECT_EQ(d->alert()->message(), QStringLiteral("页面加载失败，请检查网络后重试。"));
    EXPECT_FALSE(d->hudVisible());

    platform::Config::shared().set("pay/host", payHost());
    ASSERT_TRUE(d->tapAlertAction(QStringLiteral("重新加载")));
    ASSERT_TRUE(waitForPageText(gatePage->mainWebView(), QStringLiteral("立即缴费")));
    EXPECT_TRUE(d->waitFor([&] { return !d->hudVisible(); }));
    EXPECT_EQ(d->alert(), nullptr);
}

// A server that takes the request and never answers: the page gives up as the HTTP client does,
// so "加载中..." does not block the only screen of a student who owes the fee.
TEST_F(PayTest, ALoadThatNeverEndsGivesUpAndOffersANewAttempt) {
    openScreens();
    standin->hold("Require");
    auto* gatePage = new ZTForidenWebViewController();
    d->showInNavigation(gatePage);
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Require") == 1; }));
    ASSERT_TRUE(d->waitForHud(QStringLiteral("加载中...")));
    d->advance(platform::HTTPSessionManager::kDefaultTimeoutMs - 1);
    EXPECT_TRUE(d->hudVisible());
    d->advance(1);
    ASSERT_TRUE(d->waitFor([&] { return d->alert() != nullptr; }));
    EXPECT_EQ(d->alert()->message(), QStringLiteral("页面加载失败，请检查网络后重试。"));
    EXPECT_FALSE(d->hudVisible());

    standin->release("Require");
    ASSERT_TRUE(d->tapAlertAction(QStringLiteral("重新加载")));
    ASSERT_TRUE(waitForPageText(gatePage->mainWebView(), QStringLiteral("立即缴费")));
    EXPECT_TRUE(d->waitFor([&] { return !d->hudVisible(); }));
    // A load that ended in time is not given up later.
    d->advance(platform::HTTPSessionManager::kDefaultTimeoutMs);
    EXPECT_EQ(d->alert(), nullptr);
}

TEST_F(PayTest, CloseHandsOverToTheTabsEvenWithAPaymentAddress) {
    launch();
    signIn(StandIn::kPayingPhone);
    ASSERT_TRUE(d->waitFor([this] { return gate() != nullptr; }));
    QPointer<ZTForidenWebViewController> page = gate();
    QPointer<platform::NavigationController> oldStack = d->navigationController();

    // Both rules act: the tabs become the root first, then a checkout still goes onto the old
    // page's stack, which goes away with it.
    EXPECT_TRUE(page->requestEventProcess("http://pay.campus.test/close/payment?a=T&b=O"));
    EXPECT_TRUE(qobject_cast<ZTRootViewController*>(root()));
    ASSERT_TRUE(oldStack);
    EXPECT_TRUE(qobject_cast<ZTPayController*>(oldStack->topViewController()));
    d->settle();
    d->waitFor([&] { return !page && !oldStack; }, 10000);
    EXPECT_FALSE(page);
    EXPECT_FALSE(oldStack);
    EXPECT_TRUE(qobject_cast<ZTRootViewController*>(root()));
}

// The page's "close" switches the root while its load goes on: the page stops loading and its
// progress never covers the tabs.
TEST_F(PayTest, CloseWithItsLoadUnderWayLeavesTheTabsFree) {
    QPointer<ZTForidenWebViewController> page = openLoadedGatePage();
    ASSERT_TRUE(page);
    standin->hold("Close");
    runScript(page->mainWebView(), QStringLiteral("location.href = '/close'; 'ok'"));
    ASSERT_TRUE(d->waitFor([&] { return qobject_cast<ZTRootViewController*>(root()) != nullptr; }));
    d->settle();
    EXPECT_FALSE(d->hudVisible()) << d->hudText().toStdString();
    pause(300);
    EXPECT_FALSE(d->hudVisible()) << d->hudText().toStdString();
    standin->release("Close");
    d->waitFor([&] { return !page; }, 10000);
    EXPECT_FALSE(d->hudVisible());
}

// A load that ends with nothing to show (the server answers "no content", the page stops it)
// ends the page's progress as well: it blocks the whole window while it shows.
TEST_F(PayTest, ALoadThatEndsWithoutAPageLeavesThePageFree) {
    QPointer<ZTForidenWebViewController> page = openLoadedGatePage();
    ASSERT_TRUE(page);
    standin->script("nocontent", 204);
    runScript(page->mainWebView(), QStringLiteral("location.href = '/nocontent'; 'ok'"));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("nocontent") == 1; }));
    pause(1000);
    EXPECT_FALSE(d->hudVisible()) << d->hudText().toStdString();
    EXPECT_EQ(d->alert(), nullptr) << "nothing failed";
}

// The checkout's failed order query toasts while the page behind it is still loading: the
// page's finished load leaves the toast its reading time.
TEST_F(PayTest, TheFailedOrderToastOutlivesThePagesFinishedLoad) {
    openScreens();
    standin->set("paymentRedirect", false);
    auto* gatePage = new ZTForidenWebViewController();
    d->showInNavigation(gatePage);
    ASSERT_TRUE(waitForPageText(gatePage->mainWebView(), QStringLiteral("立即缴费")));
    standin->hold("PaymentLink");
    standin->hold("GetOrder", 500, R"({"Status":1,"Msg":"订单不存在"})");
    clickLink(gatePage->mainWebView(), "pay");
    ASSERT_TRUE(waitForTop("ZTPayController"));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("GetOrder") == 1; }));
    standin->release("GetOrder");
    const QString failed = QStringLiteral("连接网络出现错误...");
    ASSERT_TRUE(d->waitForHud(failed));
    standin->release("PaymentLink");
    ASSERT_TRUE(waitForPageText(gatePage->mainWebView(), QStringLiteral("正在打开支付")));
    d->settle();
    EXPECT_TRUE(d->hudVisible());
    EXPECT_EQ(d->hudText(), failed);
    d->advance(platform::ProgressHUD::displayDurationMs(failed));
    EXPECT_FALSE(d->hudVisible());
}

}  // namespace

namespace {

// From the keyboard alone, with a screen reader listening: Tab goes into the page to its link
// "立即缴费", and Return on the link opens the checkout as a click does. The page's content is on
// the accessibility bus.
TEST_F(PayTest, TabReachesThePaymentLinkAndReturnFollowsIt) {
    activateAccessibility();
    QPointer<ZTForidenWebViewController> page = openLoadedGatePage();
    ASSERT_TRUE(page);
    platform::WebView* web = page->mainWebView();
    // The page's own tree under the view (the engine builds it while a screen reader listens).
    const std::function<bool(QAccessibleInterface*)> holdsLink = [&](QAccessibleInterface* node) {
        if (!node || !node->isValid()) return false;
        if (node->role() == QAccessible::Link && node->text(QAccessible::Name) == "立即缴费")
            return true;
        for (int i = 0; i < node->childCount(); ++i)
            if (holdsLink(node->child(i))) return true;
        return false;
    };
    EXPECT_TRUE(d->waitFor([&] { return holdsLink(accessibleOf(web)); }));
    const auto inPage = [&] { return web->isAncestorOf(d->focused()); };
    const auto focusedLink = [&] {
        return runScript(web, QStringLiteral("(document.activeElement || {}).id || 'none'"));
    };
    // Tab until the page's link has the focus, the page moving it in its own time.
    bool reached = false;
    for (int i = 0; i < 10 && !reached; ++i) {
        d->press(Qt::Key_Tab);
        reached = inPage() && d->waitFor([&] { return focusedLink() == "pay"; }, 5000);
    }
    ASSERT_TRUE(reached);
    d->press(Qt::Key_Return);
    ASSERT_TRUE(waitForTop("ZTPayController"));
}

}  // namespace
