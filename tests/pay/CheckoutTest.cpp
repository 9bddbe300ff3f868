// The checkout on its own against scripted order replies: the amounts it shows, the replies it
// refuses, the order query's address, an order hand-over whose connection drops; and where the
// success page's "完成" leads.
#include "pay/LocalPayHandler.h"
#include "pay/ZTPayController.h"
#include "pay/ZTPaySuccessController.h"
#include "platform/net/DataTask.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/pay/PayTestSupport.h"

using namespace zt::test;

namespace {

// shown holds four texts: the price label, settlementValue0, settlementValue2 and the description.
struct ReplyCase {
    const char* name;
    int status;
    QString body;
    // Empty: a failed query.
    QStringList shown;
};

class CheckoutReplies : public PayTest, public ::testing::WithParamInterface<ReplyCase> {};

// The GetOrder reply is held so that the "请稍等" progress display can be read while the query is
// open.
TEST_P(CheckoutReplies, ShowTheOrderOrFailTheQuery) {
    openScreens();
    standin->hold("GetOrder", GetParam().status, GetParam().body);
    auto* nav = d->showInNavigation(new platform::ViewController());
    auto* pay = new ZTPayController(nav);
    // Type and order id are set before the push, which sends the query.
    pay->setType("1");
    pay->setOrderID("7");
    nav->pushViewController(pay, true);
    EXPECT_TRUE(d->hudVisible() && d->hudText() == QStringLiteral("请稍等"));
    standin->release("GetOrder");
    // Waits for either outcome: a price label on success or the network error text on failure.
    ASSERT_TRUE(d->waitFor([&] {
        return pay->priceLabel() || d->hudText() == QStringLiteral("连接网络出现错误...");
    }));

    if (GetParam().shown.isEmpty()) {
        EXPECT_EQ(d->hudText(), QStringLiteral("连接网络出现错误..."));
        EXPECT_EQ(pay->priceLabel(), nullptr);
        // On failure there is no price and no pay button.
        EXPECT_EQ(d->find(QStringLiteral("确认支付")), nullptr);
        return;
    }
    ASSERT_NE(pay->priceLabel(), nullptr);
    EXPECT_EQ(pay->priceLabel()->text(), GetParam().shown.at(0));
    EXPECT_EQ(qobject_cast<platform::Label*>(d->findByName("settlementValue0"))->text(),
              GetParam().shown.at(1));
    EXPECT_EQ(qobject_cast<platform::Label*>(d->findByName("settlementValue2"))->text(),
              GetParam().shown.at(2));
    EXPECT_EQ(qobject_cast<platform::Label*>(d->findByName("descriptionLabel"))->text(),
              GetParam().shown.at(3));
}

// Total may be a number or a numeric string. The 元 text drops trailing zeros (0.5 gives 0.5元, 30
// gives 30元), while the other amounts keep two decimals. Status and Msg in a 200 reply are not
// read. A reply that is not JSON, is an array, lacks OrderNo, has a null or non-numeric Total, or
// is a 500 fails the query.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckoutReplies,
    ::testing::Values(
        ReplyCase{"total_30",
                  200,
                  R"({"Total":30,"Description":"服务费","OrderNo":"A1"})",
                  {"￥ 30.00", "30.00", "30元", "服务费"}},
        ReplyCase{"total_half",
                  200,
                  R"({"Total":0.5,"Description":"服务费","OrderNo":"A1"})",
                  {"￥ 0.50", "0.50", "0.5元", "服务费"}},
        ReplyCase{"total_as_text",
                  200,
                  R"({"Total":"12.5","Description":"d","OrderNo":7})",
                  {"￥ 12.50", "12.50", "12.5元", "d"}},
        ReplyCase{"no_description_shows_empty",
                  200,
                  R"({"Total":30,"OrderNo":"A1"})",
                  {"￥ 30.00", "30.00", "30元", ""}},
        ReplyCase{"status_and_msg_unread",
                  200,
                  R"({"Status":1,"Msg":"x","Total":1,"Description":"d","OrderNo":"A"})",
                  {"￥ 1.00", "1.00", "1元", "d"}},
        ReplyCase{"not_json", 200, "<html>oops</html>", {}},
        ReplyCase{"an_array", 200, R"([{"Total":30,"OrderNo":"A1"}])", {}},
        ReplyCase{"no_order_number", 200, R"({"Total":30,"Description":"d"})", {}},
        ReplyCase{"total_null", 200, R"({"Total":null,"OrderNo":"A1"})", {}},
        ReplyCase{"total_not_a_number", 200, R"({"Total":"thirty","OrderNo":"A1"})", {}},
        ReplyCase{"server_error", 500, R"({"Status":1,"Msg":"boom"})", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The order number goes into the signed order as the server wrote it.
TEST(CheckoutOrderReply, AnOrderNumberKeepsEveryDigitTheServerWrote) {
    // 2026030112345678901 is above 2^53, so reading it as a double would lose digits. The expected
    // text keeps every digit, and -12 and 1.5 likewise stay as written.
    const QList<std::pair<const char*, QString>> cases = {
        {R"({"Total":30,"OrderNo":"ZT0042"})", "ZT0042"},
        {R"({"Total":30,"OrderNo":7})", "7"},
        {R"({"Total":30,"OrderNo":1000000})", "1000000"},
        {R"({"Total":30,"OrderNo":2026030112345678901})", "2026030112345678901"},
        {R"({"Total":30,"OrderNo":-12})", "-12"},
        {R"({"Total":30,"OrderNo":1.5})", "1.5"},
    };
    for (const auto& [body, orderNo] : cases) {
        SCOPED_TRACE(body);
        // parseOrderReply is static, so no screen or server is needed.
        const auto reply = ZTPayController::parseOrderReply(body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->orderNo.toStdString(), orderNo.toStdString());
    }
}

TEST_F(PayTest, TheQueryCarriesTypeAndOrderAsFieldsNothingMore) {
    openScreens("query-session");
    auto* nav = d->showInNavigation(new platform::ViewController());
    auto* pay = new ZTPayController(nav);
    pay->setType("1");
    // The id contains "&". The expectation is that it arrives as one field value and is not split
    // into another parameter.
    pay->setOrderID("Y&c");  // as cut from ".../payment?a=1&b=Y&c=Z"
    nav->pushViewController(pay, true);
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("GetOrder") == 1; }));
    const QJsonObject request = standin->requests("GetOrder").first().toObject();
    // The query holds exactly these two fields.
    EXPECT_EQ(request.value("query").toObject(),
              (QJsonObject{{"TradeType", "1"}, {"OrderID", "Y&c"}}));
    // The SID header is the session passed to openScreens.
    EXPECT_EQ(request.value("headers").toObject().value("SID").toString(), "query-session");
    // No such order: the query fails and the screen stays empty.
    ASSERT_TRUE(waitForHud(QStringLiteral("连接网络出现错误...")));
    EXPECT_EQ(pay->priceLabel(), nullptr);
}

TEST_F(PayTest, AnOrderWhoseConnectionDropsReachesTheGatewayOnceAndCanBePaidAgain) {
    openScreens();
    installLocalPayHandler();
    standin->script("GetOrder", 200, R"({"Total":30,"Description":"服务费","OrderNo":"A1"})");
    auto* nav = d->showInNavigation(new platform::ViewController());
    auto* pay = new ZTPayController(nav);
    pay->setType("1");
    pay->setOrderID("7");
    nav->pushViewController(pay, true);
    // The pay label appears only once the order reply has been shown.
    ASSERT_TRUE(d->waitFor([&] { return pay->payLabel() != nullptr; }));

    // The gateway reads the signed order, then the connection drops before any reply: a second
    // sending would pay twice, or be refused after the first had paid.
    standin->script("Gateway", 0, QString(), 0, /*close=*/true);
    d->tap(pay->payLabel());
    // The wait goes on until the gateway has been reached once and no data task is unfinished, so
    // no resend is still pending.
    ASSERT_TRUE(d->waitFor([&] {
        return standin->countOf("Gateway") == 1 && platform::DataTask::unfinishedCount() == 0;
    }));
    d->settle();
    EXPECT_EQ(standin->countOf("Gateway"), 1);
    EXPECT_EQ(nav->topViewController(), pay) << "not paid: the checkout stays";

    // It can be paid again, as one more order hand-over.
    standin->script("Gateway", 200, R"({"resultStatus":"9000","memo":""})");
    d->tap(pay->payLabel());
    ASSERT_TRUE(waitForTop("ZTPaySuccessController"));
    EXPECT_EQ(standin->countOf("Gateway"), 2);
}

TEST_F(PayTest, DoneWithFourScreensGoesBackToTheSecond) {
    // A fresh Driver without a launch, holding only the navigation stack built here.
    d = std::make_unique<Driver>();
    auto* nav = d->showInNavigation(new platform::ViewController());
    auto* second = new platform::ViewController(nav);
    nav->pushViewController(second, false);
    nav->pushViewController(new platform::ViewController(nav), false);
    auto* success = new ZTPaySuccessController(nav);
    success->setDescriptionStr("d");
    // The stack is root, second, an unnamed third, and the success page: four screens.
    nav->pushViewController(success, false);
    d->settle();
    ASSERT_TRUE(d->find(QStringLiteral("完成")));
    tap(QStringLiteral("完成"));
    d->settle();
    // "完成" pops to the second screen, leaving two on the stack.
    EXPECT_EQ(nav->topViewController(), second);
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

}  // namespace
