// The service fee paid as a student would: sign-in of the paying account lands on the payment
// server's page, its link opens the checkout, "确认支付" goes through the payment client to the
// gateway, which checks the signature, and the success page leads back to the page, which now
// leads on to the tabs. Also the checkout's choices and the signed order, with the recording
// payment client.
#include <httplib.h>

#include <QAccessible>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "app/ZTRootViewController.h"
#include "core/Constant.h"
#include "pay/ZTForidenWebViewController.h"
#include "pay/ZTPayController.h"
#include "pay/ZTPaySuccessController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/PayKeys.h"

using namespace zt::test;

namespace {

const QString kDescription = QStringLiteral("校园网络服务费（2026学年）");

}  // namespace

TEST_F(PayTest, ThePayingAccountPaysTheFeeAndGoesOnToTheTabs) {
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath("campus.log");
    platform::setLogFile(logPath);
    launch();
    standin->hold("Require");
    signIn(StandIn::kPayingPhone);
    ASSERT_TRUE(d->waitFor([this] { return gate() != nullptr; }));
    // Every load shows the blocking progress message until it has finished.
    ASSERT_TRUE(waitForHud(QStringLiteral("加载中...")));
    standin->release("Require");
    ASSERT_TRUE(waitForPageText(gate()->mainWebView(), QStringLiteral("立即缴费")));
    ASSERT_TRUE(d->waitFor([this] { return !d->hudVisible(); }));
    EXPECT_TRUE(d->navigationController()->isNavigationBarHidden());
    // Without a bar, the screen is named by its page's title (what a screen reader says of it).
    EXPECT_TRUE(d->waitFor(
        [this] { return gate()->view()->accessibleName() == QStringLiteral("缴纳服务费"); }));

    // The page was asked for with the session: the header on the first request, the cookie on
    // the reload that follows the first appearance.
    const QString sid = Constant::sessionID();
    const QJsonArray pages = standin->requests("Require");
    ASSERT_GE(pages.size(), 1);
    const QJsonObject firstHeaders = pages.first().toObject().value("headers").toObject();
    EXPECT_EQ(firstHeaders.value("SID").toString(), sid);
    EXPECT_EQ(firstHeaders.value("Host").toString(), payHost());
    for (const auto& page : pages)
        EXPECT_TRUE(page.toObject().value("headers").toObject().value("Cookie").toString().contains(
            "SID=" + sid));
    d->renderWindowWithPage(gate()->mainWebView(), "pay_gate");

    clickLink(gate()->mainWebView(), "pay");
    ASSERT_TRUE(waitForTop("ZTPayController"));
    ASSERT_TRUE(waitForOrder());
    const QJsonObject query = standin->requests("GetOrder").last().toObject();
    EXPECT_EQ(query.value("query").toObject().value("TradeType").toString(), checkout()->type());
    EXPECT_EQ(query.value("query").toObject().value("OrderID").toString(), checkout()->orderID());
    EXPECT_EQ(query.value("headers").toObject().value("SID").toString(), sid);
    EXPECT_EQ(d->topViewController()->title(), QStringLiteral("支付服务费"));
    EXPECT_FALSE(d->navigationController()->isNavigationBarHidden());
    for (const QString text : {QStringLiteral("￥ 30.00"), QStringLiteral("30.00"),
                               QStringLiteral("30元"), QStringLiteral("0张可用"), kDescription})
        EXPECT_TRUE(d->find(text)) << text.toStdString();
    d->waitFor([this] { return !d->hudVisible(); });
    d->renderWindow("pay_checkout");

    // The local payment client takes the order to the gateway, which verifies and books it.
    d->tap(checkout()->payLabel());
    ASSERT_TRUE(waitForTop("ZTPaySuccessController"));
    EXPECT_EQ(standin->countOf("Gateway"), 1);
    EXPECT_TRUE(standin->logText().contains("paid"));
    EXPECT_TRUE(d->find(QStringLiteral("支付成功")));
    EXPECT_TRUE(d->find(kDescription));
    d->renderWindow("pay_success");

    // "完成" with three screens: back to the page, which loads afresh and now leads on.
    const int pagesBefore = standin->countOf("Require");
    tap(QStringLiteral("完成"));
    d->settle();
    EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTForidenWebViewController"}));
    ASSERT_TRUE(waitForPageText(gate()->mainWebView(), QStringLiteral("服务费已缴清")));
    EXPECT_GT(standin->countOf("Require"), pagesBefore);
    // The page's text can show before its load has ended and the progress message gone.
    ASSERT_TRUE(d->waitFor([this] { return !d->hudVisible(); }));
    d->renderWindowWithPage(gate()->mainWebView(), "pay_gate_paid");
    clickLink(gate()->mainWebView(), "close");
    ASSERT_TRUE(d->waitFor([this] { return qobject_cast<ZTRootViewController*>(root()); }));

    // The log names the session only masked, and never holds the key.
    QFile logFile(logPath);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(logFile.readAll());
    platform::setLogFile(QString());
    EXPECT_TRUE(log.contains("sid-" + platform::masked(sid)));
    EXPECT_FALSE(log.contains(sid));
    EXPECT_FALSE(log.contains(payKeys().privateKey.left(40)));
    EXPECT_TRUE(log.contains("orderSpec = partner=\"2088000000000000\""));

    // The next sign-in reaches the tabs.
    quit();
    Constant::setSessionID(QString());
    launch();
    signIn(StandIn::kPayingPhone);
    ASSERT_TRUE(d->waitFor([this] { return qobject_cast<ZTRootViewController*>(root()); }));
}

// The checkout left while the gateway books the order: the page loaded again as it came back
// into sight, before the order was paid, and learns of the payment once it has gone through.
TEST_F(PayTest, ThePageShowsTheFeePaidWhenTheCheckoutWasLeftWhilePaying) {
    ZTForidenWebViewController* page = openLoadedGatePage();
    ASSERT_TRUE(page);
    clickLink(page->mainWebView(), "pay");
    ASSERT_TRUE(waitForTop("ZTPayController"));
    ASSERT_TRUE(waitForOrder());
    ASSERT_TRUE(d->waitFor([this] { return !d->hudVisible(); }));
    standin->hold("Gateway");
    d->tap(checkout()->payLabel());
    ASSERT_TRUE(d->waitFor([this] { return standin->countOf("Gateway") == 1; }));
    const int pagesBefore = standin->countOf("Require");
    d->tap(d->findByName("navigationBackButton"));
    d->settle();
    ASSERT_EQ(d->navigationStackNames(), QStringList({"ZTForidenWebViewController"}));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Require") > pagesBefore; }));
    ASSERT_TRUE(d->waitFor([&] { return !page->mainWebView()->isLoading() && !d->hudVisible(); }));
    ASSERT_TRUE(waitForPageText(page->mainWebView(), QStringLiteral("立即缴费")));

    standin->release("Gateway");
    ASSERT_TRUE(waitForPageText(page->mainWebView(), QStringLiteral("服务费已缴清"), 10000));
    ASSERT_TRUE(d->waitFor([this] { return !d->hudVisible(); }));
    EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTForidenWebViewController"}));
    EXPECT_EQ(standin->countOf("Gateway"), 1);
    clickLink(page->mainWebView(), "close");
    ASSERT_TRUE(d->waitFor([this] { return qobject_cast<ZTRootViewController*>(root()); }));
}

TEST_F(PayFakeClientTest, TheCheckoutOffersAlipayAndHandsOverTheSignedOrder) {
    launch();
    signIn(StandIn::kPayingPhone);
    ASSERT_TRUE(d->waitFor([this] { return gate() != nullptr; }));
    ASSERT_TRUE(waitForPageText(gate()->mainWebView(), QStringLiteral("立即缴费")));
    clickLink(gate()->mainWebView(), "pay");
    ASSERT_TRUE(waitForTop("ZTPayController"));
    ASSERT_TRUE(waitForOrder());
    ZTPayController* pay = checkout();
    const QString orderNo = pay->order()->orderNo;

    // WeChat is not available and never chosen; Alipay keeps its choice.
    d->tap(pay->wechatBtn());
    EXPECT_TRUE(waitForHud(QStringLiteral("对不起，暂未开通微信支付，敬请期待。")));
    EXPECT_FALSE(pay->wechatBtn()->isSelected());
    EXPECT_TRUE(pay->alipayBtn()->isSelected());
    // Alipay tapped off: no method, no payment; tapped again: chosen again.
    d->tap(pay->alipayBtn());
    EXPECT_FALSE(pay->alipayBtn()->isSelected());
    d->tap(pay->payLabel());
    EXPECT_TRUE(waitForHud(QStringLiteral("请选择一种支付方式。")));
    EXPECT_TRUE(payment.payments.isEmpty());
    d->tap(pay->alipayBtn());
    EXPECT_TRUE(pay->alipayBtn()->isSelected());
    // A screen reader hears each method as a check box, and which one is chosen.
    for (auto [button, chosen] : {std::pair{pay->alipayBtn(), true}, {pay->wechatBtn(), false}}) {
        QAccessibleInterface* method = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(method->role(), QAccessible::CheckBox);
        EXPECT_EQ(method->state().checked, chosen);
    }

    d->tap(pay->payLabel());
    ASSERT_EQ(payment.payments.size(), 1);
    EXPECT_EQ(payment.payments[0].scheme, "kovari");
    const QString order = payment.payments[0].orderString;
    const QString expectedPairs =
        QStringLiteral(R"(partner="2088000000000000"&seller_id="pay@campus.test")"
                       R"(&out_trade_no="%1"&subject="%2"&body="%2"&total_fee="30.00")"
                       R"(&notify_url="http://%3/ali/notify"&service="mobile.securitypay.pay")"
                       R"(&payment_type="1"&_input_charset="utf-8"&it_b_pay="30m")"
                       R"(&show_url="m.alipay.com")")
            .arg(orderNo, kDescription, payHost());
    const QRegularExpression signedForm("^" + QRegularExpression::escape(expectedPairs) +
                                        R"re(&sign="([A-Za-z0-9%]{172,})"&sign_type="RSA"$)re");
    EXPECT_TRUE(signedForm.match(order).hasMatch()) << order.toStdString();

    // Any other result changes nothing; presses are not blocked meanwhile.
    payment.finish(0, {{"resultStatus", "6001"}});
    d->tap(pay->payLabel());
    payment.finish(1, {{"memo", "no status"}});
    pause(200);
    EXPECT_EQ(d->topViewController(), pay);
    ASSERT_EQ(payment.payments.size(), 2);

    // The stand-in's gateway accepts exactly the order the application signed.
    httplib::Client gateway("127.0.0.1", standin->port());
    auto post = [&](const QString& text) {
        const auto r = gateway.Post("/gateway", httplib::Params{{"order", text.toStdString()}});
        return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body))
                       .object()
                       .value("resultStatus")
                       .toString()
                 : QString("no reply");
    };
    QString tampered = order;
    tampered.replace("total_fee=\"30.00\"", "total_fee=\"0.01\"");
    EXPECT_EQ(post(tampered), "4000");
    EXPECT_EQ(post(payment.payments[1].orderString), "9000");

    payment.finish(1, {{"resultStatus", "9000"}});
    ASSERT_TRUE(waitForTop("ZTPaySuccessController"));
    EXPECT_EQ(qobject_cast<ZTPaySuccessController*>(d->topViewController())->descriptionStr(),
              kDescription);
    EXPECT_EQ(d->topViewController()->view()->accessibleName(), QStringLiteral("支付成功"))
        << "the result is the screen's name, heard as it comes";

    // The back button returns to the checkout, which keeps its order and asks nothing again.
    const int queries = standin->countOf("GetOrder");
    d->tap(d->findByName("navigationBackButton"));
    d->settle();
    EXPECT_EQ(d->topViewController(), pay);
    EXPECT_TRUE(d->find(QStringLiteral("￥ 30.00")));
    pause(300);
    EXPECT_EQ(standin->countOf("GetOrder"), queries);
}
