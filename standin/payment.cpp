// The payment server: the page that tells a student what is owed, the order query, and the
// payment gateway that checks a signed order against the merchant's public key.

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <memory>

#include "standin/Accounts.h"
#include "standin/Db.h"
#include "standin/Registry.h"
#include "standin/Server.h"
#include "standin/Sessions.h"

namespace standin {

namespace {

// The trade type of the service fee.
const QString kServiceFeeTradeType = QStringLiteral("1");

// The pairs of a service-fee order, in the order the application writes them.
const QStringList kOrderKeys = {"partner",      "seller_id",      "out_trade_no", "subject",
                                "body",         "total_fee",      "notify_url",   "service",
                                "payment_type", "_input_charset", "it_b_pay",     "show_url"};

// Title and body are placed unescaped, so callers escape any text that comes from data. The
// two-argument arg fills both in one pass, so a "%2" inside the title is not replaced again.
QString html(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width\">"
               "<title>%1</title></head><body style=\"font-family:sans-serif;"
               "padding:16px\">%2</body></html>")
        .arg(title, body);
}

Reply page(const QString& title, const QString& body) {
    return Reply::text(200, html(title, body).toUtf8(), "text/html; charset=utf-8");
}

// The session of a page request: the "SID" header of the first request, the "SID" cookie of
// every later one.
std::optional<Session> pageSession(Context& c) {
    // c.sid is tried first. Otherwise the Cookie header is split on ';' and each SID= part
    // overrides the previous one, so "a=1; SID=x; SID=y" yields y. No SID at all gives no session,
    // without a lookup.
    QString sid = c.sid;
    if (sid.isEmpty()) {
        for (const QString& part : c.header(QStringLiteral("Cookie")).split(';')) {
            const QString kv = part.trimmed();
            if (kv.startsWith(QLatin1String("SID="))) sid = kv.mid(4);
        }
    }
    if (sid.isEmpty()) return std::nullopt;
    return sessions::find(c.db, sid);
}

// The newest unpaid order of the account by id, or an empty map when it has none.
QVariantMap openOrder(Db& db, const QString& accountId) {
    return db.one(QStringLiteral("SELECT * FROM pay_orders WHERE account_id = ? AND paid = 0 "
                                 "ORDER BY order_id DESC LIMIT 1"),
                  {accountId});
}

QVariantMap ensureOpenOrder(Context& c, const QString& accountId) {
    QVariantMap order = openOrder(c.db, accountId);
    if (!order.isEmpty()) return order;
    // The order number carries the row id, which exists only after the insert, so the row goes in
    // with an empty order_no and is numbered right after: id 42 gives "ZT", the date as yyyyMMdd,
    // then "000042". The width pads but never cuts, so ids past six digits keep them all. Fee and
    // description are copied from the knobs now; changing the knobs later leaves an existing open
    // order as it is.
    c.db.run(QStringLiteral("INSERT INTO pay_orders (account_id, trade_type, order_no, total, "
                            "description, paid, created_at) VALUES (?, ?, '', ?, ?, 0, ?)"),
             {accountId, kServiceFeeTradeType, c.server.knob("serviceFee").toDouble(),
              c.server.knob("feeDescription").toString(), QDateTime::currentSecsSinceEpoch()});
    const qint64 id = c.db.lastInsertId();
    const QString orderNo = QStringLiteral("ZT%1%2")
                                .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
                                .arg(id, 6, 10, QLatin1Char('0'));
    c.db.run(QStringLiteral("UPDATE pay_orders SET order_no = ? WHERE order_id = ?"),
             {orderNo, id});
    // Read back through openOrder so the caller gets the same columns as for an order that already
    // existed.
    return openOrder(c.db, accountId);
}

// Always two decimals: 30 becomes "30.00". The gateway compares total_fee with this exact text, so
// "30" would not match.
QString money(double yuan) {
    return QString::number(yuan, 'f', 2);
}

// GET /Payment/Require: what the session's account owes, with a link to pay it; once nothing is
// owed, a link that leads on into the application.
Reply require(Context& c) {
    const std::optional<Session> session = pageSession(c);
    if (!session || !session->signedIn())
        return page(QStringLiteral("缴纳服务费"), QStringLiteral("<h3>%1</h3>").arg(kSignInFirst));
    const QVariantMap account = accounts::byId(c.db, session->accountId);
    // An account no longer flagged sees the way on, and no order is created for it.
    if (account.value("requires_payment").toInt() == 0) {
        return page(QStringLiteral("缴纳服务费"),
                    QStringLiteral("<h3>服务费已缴清</h3><p>感谢使用校园网络服务。</p>"
                                   "<p><a id=\"close\" href=\"/close\">进入校园</a></p>"));
    }
    const QVariantMap order = ensureOpenOrder(c, session->accountId);
    // For order 42 of the service fee this is /payment?TradeType=1&OrderID=42. Escaping turns the
    // & into &amp; inside the href, which the browser reads back as &.
    const QString link =
        QStringLiteral("/payment?TradeType=%1&OrderID=%2")
            .arg(order.value("trade_type").toString(), order.value("order_id").toString());
    return page(QStringLiteral("缴纳服务费"),
                QStringLiteral("<h3>%1</h3><p>您的账号尚未缴纳服务费，缴费后即可使用校园网络。</p>"
                               "<p>应缴金额：<b id=\"fee\">￥%2</b></p>"
                               "<p><a id=\"pay\" href=\"%3\">立即缴费</a></p>")
                    .arg(order.value("description").toString().toHtmlEscaped(),
                         money(order.value("total").toDouble()), link.toHtmlEscaped()));
}

// GET /payment?TradeType=..&OrderID=..: the application opens its checkout on this address; the
// page itself goes back to /Payment/Require (unless the paymentRedirect knob is off).
Reply paymentLink(Context& c) {
    // The true passed in is the fallback, so the page redirects unless the knob is set off.
    if (c.server.knob("paymentRedirect").toBool(true)) {
        Reply r = Reply::text(302, QByteArray(), "text/html; charset=utf-8");
        r.headers.push_back({"Location", "/Payment/Require"});
        return r;
    }
    return page(QStringLiteral("正在支付"), QStringLiteral("<p>正在打开支付...</p>"));
}

// GET /api/GetOrder?TradeType=..&OrderID=..: an order of the session's account.
Reply getOrder(Context& c) {
    // The account id in the WHERE clause confines the lookup to the session's own orders. Another
    // account's order id answers 404, just like one that does not exist.
    if (!c.signedIn()) return Reply::json(QJsonObject{{"Status", 1}, {"Msg", kSignInFirst}}, 401);
    const QVariantMap order = c.db.one(
        QStringLiteral("SELECT * FROM pay_orders WHERE order_id = ? AND trade_type = ? AND "
                       "account_id = ?"),
        {c.query.value("OrderID"), c.query.value("TradeType"), c.session->accountId});
    if (order.isEmpty())
        return Reply::json(QJsonObject{{"Status", 1}, {"Msg", QStringLiteral("订单不存在")}}, 404);
    return Reply::json(QJsonObject{{"Status", 0},
                                   {"Msg", QString()},
                                   {"Total", order.value("total").toDouble()},
                                   {"Description", order.value("description").toString()},
                                   {"OrderNo", order.value("order_no").toString()}});
}

// Deleters that let unique_ptr release the OpenSSL objects on every return path below.
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Whether `signature` is the merchant's RSA (PKCS #1 v1.5, SHA-1) signature of `message`.
bool verify(const QString& publicKeyFile, const QByteArray& message, const QByteArray& signature) {
    // The key file is read on each call, so a file replaced while running takes effect at the next
    // payment. No path, an unreadable file, or text that is not a PEM public key all answer false.
    QFile file(publicKeyFile);
    if (publicKeyFile.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                  &BIO_free);
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, PkeyFree> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> md(EVP_MD_CTX_new());
    if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
        return false;
    // EVP_DigestVerify answers 1 only for a matching signature. 0 for a mismatch and negative
    // values for errors both count as false.
    return EVP_DigestVerify(md.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size())) == 1;
}

// The twelve pairs of an unsigned order, in their fixed order; empty when it has other pairs,
// fewer, more, or another order. Values may hold quotes and "&": each ends where the next key
// begins.
QMap<QString, QString> orderPairs(const QString& text) {
    QMap<QString, QString> pairs;
    qsizetype pos = 0;
    // Each key must start exactly where the walk stands, as `key="` for the first and `&key="`
    // after. Its value runs to the first `"&nextkey="` after that point, and the last value runs
    // to the final quote of the text. So `subject="a"&b"&body=...` gives subject the value a"&b.
    // Moving past the closing quote leaves the walk on the next key's '&'.
    for (qsizetype i = 0; i < kOrderKeys.size(); ++i) {
        const QString prefix = (i == 0 ? QString() : QStringLiteral("&")) + kOrderKeys[i] + "=\"";
        if (text.mid(pos, prefix.size()) != prefix) return {};
        pos += prefix.size();
        qsizetype end;
        if (i + 1 < kOrderKeys.size()) {
            end = text.indexOf("\"&" + kOrderKeys[i + 1] + "=\"", pos);
        } else {
            end = text.endsWith('"') ? text.size() - 1 : -1;
        }
        // indexOf answers -1 when the next key is missing, which falls below pos and empties the
        // result.
        if (end < pos) return {};
        pairs.insert(kOrderKeys[i], text.mid(pos, end - pos));
        pos = end + 1;
    }
    return pos == text.size() ? pairs : QMap<QString, QString>();
}

Reply result(const QString& status, const QString& memo, const QString& resultText = QString()) {
    return Reply::json(
        QJsonObject{{"resultStatus", status}, {"memo", memo}, {"result", resultText}});
}

// POST /gateway, form field "order": pays a signed order string. "9000" when the signature
// holds and the order is the account's open one, "4000" with the reason otherwise.
Reply gateway(Context& c) {
    const QString order = c.param(QStringLiteral("order"));
    static const QString kSignTail = QStringLiteral("\"&sign_type=\"RSA\"");
    const qsizetype signAt = order.lastIndexOf(QStringLiteral("&sign=\""));
    // 7 is the length of &sign=", and the last check refuses a sign marker that overlaps the fixed
    // tail. For `...&sign="abc%2B"&sign_type="RSA"` the signature text is abc%2B, percent-decoded
    // to abc+ and then strictly base64-decoded.
    if (signAt < 0 || !order.endsWith(kSignTail) || signAt + 7 > order.size() - kSignTail.size())
        return result("4000", QStringLiteral("订单格式错误"));
    const QString unsignedOrder = order.left(signAt);
    const QString escaped = order.mid(signAt + 7, order.size() - kSignTail.size() - signAt - 7);
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(escaped.toLatin1()),
                                       QByteArray::AbortOnBase64DecodingErrors);
    // The signed bytes are the UTF-8 of everything before &sign=. The signature is checked before
    // the pairs are parsed, so a badly signed order answers 签名错误 whatever its pairs.
    if (!decoded || !verify(c.server.options().payKeyFile, unsignedOrder.toUtf8(), decoded.decoded))
        return result("4000", QStringLiteral("签名错误"));

    const QMap<QString, QString> pairs = orderPairs(unsignedOrder);
    if (pairs.isEmpty()) return result("4000", QStringLiteral("订单参数错误"));
    // The gateway reads no session: the order number alone picks the order and, through it, the
    // account. Only unpaid orders are found, so sending a paid order again answers 订单不符.
    const QVariantMap open =
        c.db.one(QStringLiteral("SELECT * FROM pay_orders WHERE order_no = ? AND paid = 0"),
                 {pairs.value("out_trade_no")});
    const QString description = open.value("description").toString();
    // The description must equal both subject and body, and total_fee must equal the money() text
    // of the stored total.
    const bool matches =
        !open.isEmpty() && pairs.value("partner") == c.server.knob("payPartner").toString() &&
        pairs.value("seller_id") == c.server.knob("paySeller").toString() &&
        pairs.value("subject") == description && pairs.value("body") == description &&
        pairs.value("total_fee") == money(open.value("total").toDouble()) &&
        pairs.value("notify_url").startsWith(QLatin1String("http://")) &&
        pairs.value("notify_url").endsWith(QLatin1String("/ali/notify")) &&
        pairs.value("service") == QLatin1String("mobile.securitypay.pay") &&
        pairs.value("payment_type") == QLatin1String("1") &&
        pairs.value("_input_charset") == QLatin1String("utf-8") &&
        pairs.value("it_b_pay") == QLatin1String("30m") && !pairs.value("show_url").isEmpty() &&
        !pairs.value("show_url").contains('"');  // a pair appended after it would end up here
    if (!matches) return result("4000", QStringLiteral("订单不符"));

    // Both the order and its account's flag are updated, so a later /Payment/Require shows the
    // paid page.
    c.db.run(QStringLiteral("UPDATE pay_orders SET paid = 1 WHERE order_id = ?"),
             {open.value("order_id")});
    c.db.run(QStringLiteral("UPDATE accounts SET requires_payment = 0 WHERE account_id = ?"),
             {open.value("account_id")});
    c.server.log(QStringLiteral("payment: order %1 paid").arg(pairs.value("out_trade_no")));
    // The answer echoes the unsigned order with success="true" appended.
    return result("9000", QString(), unsignedOrder + QStringLiteral("&success=\"true\""));
}

}  // namespace

STANDIN_AREA(payment) {
    // CREATE TABLE IF NOT EXISTS keeps the rows of an existing database across restarts.
    r.schema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS pay_orders ("
                       " order_id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " account_id TEXT NOT NULL,"
                       " trade_type TEXT NOT NULL,"
                       " order_no TEXT NOT NULL,"
                       " total REAL NOT NULL,"
                       " description TEXT NOT NULL,"
                       " paid INTEGER NOT NULL DEFAULT 0,"
                       " created_at INTEGER NOT NULL);"));
    // Defaults for the knobs read by the handlers above. serviceFee 30 puts 30.00 on new orders
    // and in the total_fee the gateway expects.
    r.knob("serviceFee", 30);
    r.knob("feeDescription", QStringLiteral("校园网络服务费（2026学年）"));
    r.knob("paymentRedirect", true);
    r.knob("payPartner", QStringLiteral("2088000000000000"));
    r.knob("paySeller", QStringLiteral("pay@campus.test"));

    r.route("Require", GET, "/Payment/Require", require);
    r.route("PaymentLink", GET, "/payment", paymentLink);
    r.route("Close", GET, "/close", [](Context&) {
        return page(QStringLiteral("进入校园"), QStringLiteral("<p>正在进入...</p>"));
    });
    r.op("GetOrder", GET, getOrder);
    r.route("Gateway", POST, "/gateway", gateway);
}

}  // namespace standin
