// The stand-in's payment server: the page and its links, the order query, and the gateway that
// pays only an order signed with the merchant key and matching the open order.

#include <gtest/gtest.h>
#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "pay/RSADataSigner.h"
#include "tests/support/PayKeys.h"
#include "tests/support/StandIn.h"

using namespace zt::test;

namespace {

// The session SetUp signs in for the paying account. The page reads it from a cookie and the API
// from the SID header.
const std::string kSid = "payment-standin-session";

QJsonObject objectOf(const httplib::Result& r) {
    return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
}

// Every test starts with one open order. SetUp finds the payment link on the page and keeps
// GetOrder's reply for it, and the order-string helpers are built from that reply.
class PaymentServer : public ::testing::Test {
protected:
    StandIn s;
    httplib::Client c{"127.0.0.1", s.port()};
    QJsonObject order;  // the open order as GetOrder answers it

    void SetUp() override {
        ASSERT_TRUE(s.isRunning());
        s.signIn(QString::fromStdString(kSid), StandIn::kPayingPhone);
        const QString page = requirePage();
        // The link appears HTML-escaped, hence &amp; between its parameters. Capture 1 is
        // TradeType and capture 2 is OrderID.
        const QRegularExpressionMatch link =
            QRegularExpression("/payment\\?TradeType=(\\d+)&amp;OrderID=(\\d+)").match(page);
        ASSERT_TRUE(link.hasMatch()) << page.toStdString();
        order = objectOf(c.Get(QString("/api/GetOrder?TradeType=%1&OrderID=%2")
                                   .arg(link.captured(1), link.captured(2))
                                   .toStdString(),
                               httplib::Headers{{"SID", kSid}}));
        // The total is 30, which unsignedOrder writes as 30.00 by default.
        ASSERT_EQ(order.value("Total").toDouble(), 30.0);
    }
    QString requirePage() {
        const auto r = c.Get("/Payment/Require", httplib::Headers{{"Cookie", "SID=" + kSid}});
        return r ? QString::fromStdString(r->body) : QString();
    }
    // Builds the quoted key=value string a client signs: out_trade_no comes from OrderNo, and
    // subject and body both come from Description. Passing a total lets a test sign another
    // amount.
    QString unsignedOrder(const QString& total = "30.00") const {
        const QString d = order.value("Description").toString();
        return QString(R"(partner="2088000000000000"&seller_id="pay@campus.test")"
                       R"(&out_trade_no="%1"&subject="%2"&body="%2"&total_fee="%3")"
                       R"(&notify_url="http://pay.campus.test/ali/notify")"
                       R"(&service="mobile.securitypay.pay"&payment_type="1")"
                       R"(&_input_charset="utf-8"&it_b_pay="30m"&show_url="m.alipay.com")")
            .arg(order.value("OrderNo").toString(), d, total);
    }
    // Signs the exact text with the test private key, then appends sign and sign_type. Any change
    // to the text after signing no longer matches the signature.
    static QString signedOrder(const QString& text) {
        return text + "&sign=\"" + *NewRSADataSigner(payKeys().privateKey)->signString(text) +
               "\"&sign_type=\"RSA\"";
    }
    // Posts the string as the order field and returns resultStatus, which these tests expect as
    // 9000 when paid and 4000 when refused.
    QString pay(const QString& orderString) {
        return objectOf(c.Post("/gateway", httplib::Params{{"order", orderString.toStdString()}}))
            .value("resultStatus")
            .toString();
    }
};

TEST_F(PaymentServer, ThePageOffersThePaymentLinkWhichLeadsBackToThePage) {
    EXPECT_TRUE(requirePage().contains(QStringLiteral("￥30.00")));
    // The payment link does not show the order; it answers 302 back to the page.
    const auto link = c.Get("/payment?TradeType=1&OrderID=1");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->status, 302);
    EXPECT_EQ(link->get_header_value("Location"), "/Payment/Require");
    // Without a session: neither the page nor the order.
    EXPECT_TRUE(QString::fromStdString(c.Get("/Payment/Require")->body).contains("请先登录"));
    // Without an SID, GetOrder answers 401; with the session, an unknown OrderID answers 404.
    EXPECT_EQ(c.Get("/api/GetOrder?TradeType=1&OrderID=1")->status, 401);
    EXPECT_EQ(
        c.Get("/api/GetOrder?TradeType=1&OrderID=999", httplib::Headers{{"SID", kSid}})->status,
        404);
}

TEST_F(PaymentServer, TheGatewayPaysOnlyTheSignedOpenOrder) {
    const QString good = signedOrder(unsignedOrder());
    QString forged = good;
    // Lowers the amount inside an already signed string, so the text no longer matches its
    // signature.
    forged.replace("total_fee=\"30.00\"", "total_fee=\"0.01\"");
    QString badSignature = good;
    // Puts an extra A at the start of the signature value.
    badSignature.replace("&sign=\"", "&sign=\"A");
    // Every row is refused with 4000. Two are validly signed but differ from the open order
    // (amount, extra pair), and the rest carry a broken, bogus or no signature.
    const struct {
        const char* name;
        QString order;
    } refused[] = {
        {"changed after signing", forged},
        {"signature altered", badSignature},
        {"another amount, signed", signedOrder(unsignedOrder("0.01"))},
        {"an extra pair, signed", signedOrder(unsignedOrder() + R"(&sign_date="2026")")},
        {"no sign_type", unsignedOrder() + "&sign=\"x\""},
        {"nothing", ""},
    };
    for (const auto& row : refused) EXPECT_EQ(pay(row.order), "4000") << row.name;
    // The page still offers the pay button, so none of the refused attempts changed the order.
    EXPECT_TRUE(requirePage().contains("id=\"pay\""));

    EXPECT_EQ(pay(good), "9000");
    // Paid: the account owes nothing, the page leads on, and the order cannot be paid twice.
    const QJsonObject context =
        objectOf(c.Post("/api/Init", httplib::Headers{{"SID", kSid}}, httplib::Params{}));
    EXPECT_EQ(context.value("Account").toObject().value("RequirePayment").toInt(-1), 0);
    EXPECT_TRUE(requirePage().contains("id=\"close\""));
    // Replaying the same signed string is refused once the order is paid.
    EXPECT_EQ(pay(good), "4000");
}

}  // namespace
