// The unsigned order string, the PEM wrapping of the merchant key, and the signature: the same
// bytes as OpenSSL's own command, Base64 then percent-escaped, and nothing written to disk.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "pay/Order.h"
#include "pay/RSADataSigner.h"
#include "platform/foundation/Log.h"
#include "tests/support/PayKeys.h"

using namespace zt::test;

namespace {

struct OrderCase {
    const char* name;
    std::function<void(Order&)> fill;
    QString expected;
};

class OrderString : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderString, ListsTheSetFieldsInTheirOrder) {
    Order order;
    GetParam().fill(order);
    EXPECT_EQ(order.description(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderString,
    ::testing::Values(
        OrderCase{"nothing_set", [](Order&) {}, ""},
        OrderCase{"no_partner",
                  [](Order& o) {
                      o.seller = "s@x";
                      o.amount = "1.00";
                  },
                  R"(&seller_id="s@x"&total_fee="1.00")"},
        OrderCase{"empty_value_keeps_its_pair",
                  [](Order& o) {
                      o.partner = "p";
                      o.productName = "";
                  },
                  R"(partner="p"&subject="")"},
        OrderCase{"quotes_and_ampersands_verbatim",
                  [](Order& o) { o.productDescription = R"(a"b&c=d %41)"; },
                  R"(&body="a"b&c=d %41")"},
        OrderCase{
            "every_field_in_order",
            [](Order& o) {
                o.appID = "14";
                o.rsaDate = "13";
                o.showUrl = "12";
                o.itBPay = "11";
                o.inputCharset = "10";
                o.paymentType = "9";
                o.service = "8";
                o.notifyURL = "7";
                o.amount = "6";
                o.productDescription = "5";
                o.productName = "4";
                o.tradeNO = "3";
                o.seller = "2";
                o.partner = "1";
            },
            R"(partner="1"&seller_id="2"&out_trade_no="3"&subject="4"&body="5")"
            R"(&total_fee="6"&notify_url="7"&service="8"&payment_type="9")"
            R"(&_input_charset="10"&it_b_pay="11"&show_url="12"&sign_date="13"&app_id="14")"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
    const char* name;
    QString key;
    QStringList bodyLines;
};

class KeyWrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(KeyWrapping, LinesOf79BetweenTheBoundaries) {
    const QString pem = RSADataSigner::formatPrivateKey(GetParam().key);
    const QStringList expected = QStringList{"-----BEGIN RSA PRIVATE KEY-----"} +
                                 GetParam().bodyLines +
                                 QStringList{"-----END RSA PRIVATE KEY-----"};
    EXPECT_EQ(pem.split('\n'), expected);
    EXPECT_FALSE(pem.endsWith('\n'));
}

const QString k79(79, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyWrapping,
    ::testing::Values(WrapCase{"short", "abc", {"abc"}},
                      WrapCase{"cr_lf_skipped_and_not_counted",
                               QString(40, 'a') + "\r\n" + QString(39, 'a') + "\nbc",
                               {k79, "bc"}},
                      WrapCase{"multiple_of_79_leaves_an_empty_line", k79 + k79, {k79, k79, ""}},
                      WrapCase{"key_of_848", QString(848, 'a'),
                               QStringList(10, k79) + QStringList{QString(58, 'a')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UrlEncoding, EscapesTheReservedSetAndKeepsTheUnreserved) {
    EXPECT_EQ(RSADataSigner::urlEncodedString("!*'();:@&=+$,/?%#[]"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    EXPECT_EQ(RSADataSigner::urlEncodedString("Az09-._~"), "Az09-._~");
    EXPECT_EQ(RSADataSigner::urlEncodedString("a b\"<>费"), "a%20b%22%3C%3E%E8%B4%B9");
}

TEST(Base64, OneLineWithPadding) {
    EXPECT_EQ(Base64FromData(""), "");
    EXPECT_EQ(Base64FromData("f"), "Zg==");
    EXPECT_EQ(Base64FromData("fo"), "Zm8=");
    EXPECT_EQ(Base64FromData(QByteArray(100, '\xfb')).contains('\n'), false);
    EXPECT_EQ(Base64FromData("\xfb\xff\xbf"), "+/+/");
}

// The signature the openssl command makes of `message` with the same key.
QByteArray opensslSignature(const QByteArray& message) {
    QProcess openssl;
    openssl.start("openssl", {"dgst", "-sha1", "-sign", payKeys().privateKeyFile});
    if (!openssl.waitForStarted(10000)) return "openssl did not start";
    openssl.write(message);
    openssl.closeWriteChannel();
    openssl.waitForFinished(10000);
    return openssl.readAllStandardOutput();
}

TEST(Signer, SignsAsOpensslDoesAndEscapesTheBase64) {
    ASSERT_FALSE(payKeys().privateKey.isEmpty());
    const auto signer = NewRSADataSigner(payKeys().privateKey);
    EXPECT_EQ(signer->algorithmName(), "RSA");
    bool sawPlus = false, sawSlash = false;
    for (int i = 0; (i < 3 || !sawPlus || !sawSlash) && i < 40; ++i) {
        const QString message =
            QStringLiteral(R"(partner="2088000000000000"&subject="服务费 %1"&body="a&b")").arg(i);
        const std::optional<QString> signature = signer->signString(message);
        ASSERT_TRUE(signature.has_value());
        const QByteArray expected = opensslSignature(message.toUtf8());
        ASSERT_EQ(expected.size(), 128);
        const QString base64 = QString::fromLatin1(expected.toBase64());
        ASSERT_EQ(base64.size(), 172);
        EXPECT_EQ(*signature, QString::fromLatin1(QUrl::toPercentEncoding(base64)));
        EXPECT_TRUE(signature->endsWith("%3D"));
        for (const QChar c : QStringLiteral("+/=")) EXPECT_FALSE(signature->contains(c));
        sawPlus |= signature->contains("%2B");
        sawSlash |= signature->contains("%2F");
    }
    EXPECT_TRUE(sawPlus && sawSlash);
}

TEST(Signer, OpenSslIsLoadedWithTheFirstSignatureNotBefore) {
    const auto moduleLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libzt_signing.so");
    };
    const auto signer = NewRSADataSigner(payKeys().privateKey);
    if (moduleLoaded()) GTEST_SKIP() << "an earlier test in this process signed; run it alone";
    EXPECT_TRUE(signer->signString("partner=\"1\"").has_value());
    EXPECT_TRUE(moduleLoaded());
}

TEST(Signer, AMessageEndsAtItsFirstNul) {
    const auto signer = NewRSADataSigner(payKeys().privateKey);
    EXPECT_EQ(signer->signString(QString("abc") + QChar(0) + "def"), signer->signString("abc"));
}

class SignerLog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString logPath = dir.filePath("log.txt");
    void SetUp() override { platform::setLogFile(logPath); }
    void TearDown() override { platform::setLogFile(QString()); }
    QString logText() const {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(SignerLog, AKeyThatCannotBeReadSignsNothingAndSaysSo) {
    for (const QString& key : {QString(), QString("not a key"), QString(848, 'A')}) {
        EXPECT_FALSE(NewRSADataSigner(key)->signString("partner=\"1\"").has_value());
    }
    EXPECT_EQ(logText().count("rsa_private read error : private key is NULL"), 3);
}

TEST_F(SignerLog, AKeyThatFailsItsCheckSignsNothingSilently) {
    // A byte of the modulus changed: the key still reads, but its parts no longer agree.
    QByteArray der = QByteArray::fromBase64(payKeys().privateKey.toLatin1());
    der[100] = char(der[100] ^ 0x5a);
    const QString broken = QString::fromLatin1(der.toBase64());
    EXPECT_FALSE(NewRSADataSigner(broken)->signString("partner=\"1\"").has_value());
    EXPECT_FALSE(logText().contains("private key is NULL"));
}

TEST_F(SignerLog, TheKeyIsNeitherLoggedNorWrittenToAFile) {
    const QString home = QDir::homePath();
    ASSERT_TRUE(NewRSADataSigner(payKeys().privateKey)->signString("partner=\"1\"").has_value());
    EXPECT_FALSE(logText().contains(payKeys().privateKey.left(40)));
    QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        EXPECT_FALSE(path.endsWith("AlixPay-RSAPrivateKey")) << path.toStdString();
        QFile f(path);
        if (f.size() < 1 << 20 && f.open(QIODevice::ReadOnly))
            EXPECT_FALSE(f.readAll().contains(payKeys().privateKey.left(40).toLatin1()))
                << path.toStdString();
    }
}

}  // namespace
