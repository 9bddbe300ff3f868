/*
 * Checks ZTCommonUtil's helpers with tables of input and expected output: MD5 hex digests, padding
 * a number in front, the zodiac sign of a date, whole-number detection, the numeric app version,
 * the logical screen size, the Wi-Fi info lookup and the session cookie. Each table loop attaches
 * the input to its failure message, so a failing row names itself. The cookie cases share the
 * process-wide HTTPCookieStorage and Config. For that reason sessionCookies narrows the store to
 * cookies named SID, and the last case compares against a snapshot rather than against an empty
 * store.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkCookie>
#include <ctime>

#include "core/AppConfig.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "platform/foundation/Config.h"
#include "platform/net/HTTPCookieStorage.h"
#include "tests/support/ServiceFakes.h"

namespace {

// Expected digests are compared as QString, so the result must be lower-case hex text of the UTF-8
// bytes, including multi-byte characters outside the Basic Multilingual Plane.
TEST(MD5, LowerCaseHexOfTheUTF8Bytes) {
    struct Case {
        QString text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"Abc", "35593b7ce5020eae3ca68fd5b6f3e031"},
        {QStringLiteral("密码"), "a8105204604a0b11e916f3879aae3b0b"},
        {QStringLiteral("😀"), "2a02eac39d716a70ecf37579185927b6"},
        // The digest stops at a NUL character.
        {QString::fromUtf16(u"abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const auto& [text, hex] : cases)
        EXPECT_EQ(ZTCommonUtil::md5HexDigest(text), QString(hex)) << text.toStdString();
    EXPECT_NE(ZTCommonUtil::md5HexDigest("Password"), ZTCommonUtil::md5HexDigest("password"));
    // A null QString gives back a null string rather than any digest.
    EXPECT_TRUE(ZTCommonUtil::md5HexDigest(QString()).isNull());
}

// Worked example for the row {5, 4, "ab"}: "5" has length 1 and becomes "ab5" (3), then "abab5"
// (5), and stops once the length reaches 4, so the result can pass the length. The minus sign
// counts toward the length and stays after the padding.
TEST(PadRight, PutsTheWordInFrontUntilLongEnough) {
    struct Case {
        qint64 number, length;
        QString word, expected;
    };
    const Case cases[] = {
        {7, 2, "0", "07"},
        {0, 2, "0", "00"},
        {12, 2, "0", "12"},
        {123, 2, "0", "123"},
        {-5, 3, "0", "0-5"},
        {-5, 2, "0", "-5"},
        {5, 4, "ab", "abab5"},
        {5, 0, "0", "5"},
        {5, -3, "0", "5"},
        {9, 3, "", "9"},  // an empty word could never make it longer
        {Q_INT64_C(-9223372036854775807) - 1, 2, "0", "-9223372036854775808"},
    };
    // The word is quoted in the message so that an empty word is visible in a failure.
    for (const Case& c : cases)
        EXPECT_EQ(ZTCommonUtil::padRightWithLong(c.number, c.length, c.word), c.expected)
            << c.number << " " << c.length << " '" << c.word.toStdString() << "'";
}

// One row of the parameterized suite: a day of 2024 and the sign name expected for it, as UTF-8.
struct SignCase {
    int month, day;
    const char* sign;
};

// googletest calls this to name a parameter, so failures read as month-day instead of a byte dump
// of the struct.
void PrintTo(const SignCase& c, std::ostream* os) {
    *os << c.month << "-" << c.day;
}

class Constellation : public ::testing::TestWithParam<SignCase> {};

TEST_P(Constellation, FollowsTheChangeDays) {
    const SignCase& c = GetParam();
    // Noon in local time keeps the check well away from either end of the day.
    const QDateTime noon(QDate(2024, c.month, c.day), QTime(12, 0), Qt::LocalTime);
    // Stops the row if the date does not exist, so a bad row is not reported as a wrong sign.
    ASSERT_TRUE(noon.isValid());
    EXPECT_EQ(ZTCommonUtil::getConstellation(noon), QString::fromUtf8(c.sign))
        << c.month << "-" << c.day;
}

// For every month: its first day, the last day of the old sign, the first of the new one and
// the month's last day (2024 is a leap year: 29 February exists).
INSTANTIATE_TEST_SUITE_P(EveryMonth, Constellation,
                         ::testing::Values(SignCase{1, 1, "摩羯座"}, SignCase{1, 19, "摩羯座"},
                                           SignCase{1, 20, "水瓶座"}, SignCase{1, 31, "水瓶座"},
                                           SignCase{2, 1, "水瓶座"}, SignCase{2, 18, "水瓶座"},
                                           SignCase{2, 19, "双鱼座"}, SignCase{2, 29, "双鱼座"},
                                           SignCase{3, 20, "双鱼座"}, SignCase{3, 21, "白羊座"},
                                           SignCase{4, 19, "白羊座"}, SignCase{4, 20, "金牛座"},
                                           SignCase{5, 20, "金牛座"}, SignCase{5, 21, "双子座"},
                                           SignCase{6, 21, "双子座"}, SignCase{6, 22, "巨蟹座"},
                                           SignCase{7, 22, "巨蟹座"}, SignCase{7, 23, "狮子座"},
                                           SignCase{8, 22, "狮子座"}, SignCase{8, 23, "处女座"},
                                           SignCase{9, 22, "处女座"}, SignCase{9, 23, "天秤座"},
                                           SignCase{10, 23, "天秤座"}, SignCase{10, 24, "天蝎座"},
                                           SignCase{11, 21, "天蝎座"}, SignCase{11, 22, "射手座"},
                                           SignCase{12, 1, "射手座"}, SignCase{12, 20, "射手座"},
                                           SignCase{12, 21, "摩羯座"}, SignCase{12, 31, "摩羯座"}));

// Sets TZ for the whole process, which the case does not restore.
TEST(ConstellationOfAMoment, IsReadInLocalTimeAndEmptyWhenUnplaceable) {
    // 19 January 20:00 UTC is already 20 January in a zone eight hours east.
    qputenv("TZ", "CST-8");
    // Makes the C runtime re-read TZ before the conversion; setting the variable alone may leave
    // the old zone in use.
    tzset();
    const QDateTime utc(QDate(2021, 1, 19), QTime(20, 0), Qt::UTC);
    EXPECT_EQ(ZTCommonUtil::getConstellation(utc), QStringLiteral("水瓶座"));
    // A default QDateTime is invalid and has no sign; the result must compare equal to empty text.
    EXPECT_EQ(ZTCommonUtil::getConstellation(QDateTime()), QString(""));
}

// Blanks around the number and one leading sign are accepted. A sign alone, inner blanks, hex and
// full-width digits are refused. Twenty digits still count, so the range of any integer type is
// not checked.
TEST(IsPureInt, ReadsOneWholeNumberLikeTheScanner) {
    struct Case {
        QString text;
        bool expected;
    };
    const Case cases[] = {
        {"", false},
        {"123", true},
        {"-42", true},
        {"+7", true},
        {"007", true},
        {"  12  ", true},
        {"\t12\n", true},
        {"12a3", false},
        {"1.5", false},
        {"+", false},
        {"-", false},
        {" ", false},
        {"- 5", false},
        {"1 2", false},
        {"--5", false},
        {"5-", false},
        {"0x1F", false},
        {"１２", false},
        {"99999999999999999999", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ZTCommonUtil::isPureInt(text), expected) << "'" << text.toStdString() << "'";
    // A null QString is refused like empty text.
    EXPECT_FALSE(ZTCommonUtil::isPureInt(QString()));
}

// Worked example: "2.1.3" reads as 2.1 because reading stops at the second dot, and "beta-2" gives
// 0.0 because it does not start with a number.
TEST(AppVersion, IsTheVersionTextsLeadingNumber) {
    // The test application's version text is "2.1.3".
    ASSERT_EQ(QCoreApplication::applicationVersion(), "2.1.3");
    EXPECT_DOUBLE_EQ(ZTCommonUtil::appVersion(), 2.1);
    QCoreApplication::setApplicationVersion("3");
    EXPECT_DOUBLE_EQ(ZTCommonUtil::appVersion(), 3.0);
    QCoreApplication::setApplicationVersion("beta-2");
    EXPECT_DOUBLE_EQ(ZTCommonUtil::appVersion(), 0.0);
    // The application version is process-wide, so it is put back for the cases that follow.
    QCoreApplication::setApplicationVersion("2.1.3");
}

TEST(ScreenSize, IsTheLogicalPhoneScreen) {
    // Loads the configuration defaults, which supply the 375 by 667 screen read here.
    registerAppConfigDefaults();
    EXPECT_DOUBLE_EQ(ZTCommonUtil::screenWith(), 375.0);
    EXPECT_DOUBLE_EQ(ZTCommonUtil::screenHeight(), 667.0);
}

TEST(SSIDInfo, ComesFromTheProviderEveryTime) {
    // Installed swaps the fake in as the SSIDProvider for the length of this scope.
    zt::test::FakeSSIDProvider wifi;
    zt::test::Installed<platform::SSIDProvider> installed(&wifi);
    EXPECT_TRUE(ZTCommonUtil::ssid().isEmpty());
    wifi.info = {{"SSID", "XAUT"}, {"BSSID", "aa:bb:cc:dd:ee:ff"}};
    EXPECT_EQ(ZTCommonUtil::ssid(), wifi.info);
    // Two reads make two provider calls, so nothing is cached between reads.
    EXPECT_EQ(wifi.calls, 2);
}

// Only cookies named SID are returned, so cookies that other cases stored do not disturb the
// counts.
QList<QNetworkCookie> sessionCookies() {
    QList<QNetworkCookie> found;
    for (const QNetworkCookie& c : platform::HTTPCookieStorage::shared().cookies())
        if (c.name() == "SID") found << c;
    return found;
}

TEST(SessionCookie, CarriesTheCurrentSessionIdOnTheServiceDomain) {
    registerAppConfigDefaults();
    Constant::setSessionID("8f14e45fceea167a");
    // Builds the SID cookie from the current session id and the configured domain and puts it in
    // the shared store.
    ZTCommonUtil::configCookie();
    QList<QNetworkCookie> cookies = sessionCookies();
    ASSERT_EQ(cookies.size(), 1);
    const QNetworkCookie& c = cookies.first();
    EXPECT_EQ(c.value(), "8f14e45fceea167a");
    EXPECT_EQ(c.path(), "/");
    // The leading dot marks a domain cookie, which is why both hosts checked below receive it.
    EXPECT_EQ(c.domain(), ".campus.test");
    EXPECT_TRUE(c.isSessionCookie());
    EXPECT_FALSE(c.isSecure());
    EXPECT_FALSE(c.isHttpOnly());
    // The service's own host and every host under the domain get it.
    for (const char* url : {"http://campus.test/", "http://pay.campus.test/Payment/Require"})
        EXPECT_EQ(platform::HTTPCookieStorage::shared().cookiesForURL(QUrl(url)).size(), 1) << url;
    // A host outside the domain gets no cookie.
    EXPECT_TRUE(platform::HTTPCookieStorage::shared()
                    .cookiesForURL(QUrl("http://campus.example/"))
                    .isEmpty());

    // A later page carries the session id current at its creation.
    Constant::setSessionID("c9f0f895fb98ab91");
    // Calling it again replaces the stored SID cookie; the count below stays at one.
    ZTCommonUtil::configCookie();
    cookies = sessionCookies();
    ASSERT_EQ(cookies.size(), 1);
    EXPECT_EQ(cookies.first().value(), "c9f0f895fb98ab91");
}

TEST(SessionCookie, FollowsTheConfiguredDomain) {
    // A domain set in Config takes the place of the default one.
    platform::Config::shared().set("web/cookieDomain", ".school.example");
    Constant::setSessionID("abc");
    ZTCommonUtil::configCookie();
    const QList<QNetworkCookie> cookies =
        platform::HTTPCookieStorage::shared().cookiesForURL(QUrl("http://www.school.example/"));
    ASSERT_EQ(cookies.size(), 1);
    EXPECT_EQ(cookies.first().name(), "SID");
    EXPECT_EQ(cookies.first().value(), "abc");
    // Clears the override so that later cases see the default domain again.
    platform::Config::shared().clear();
}

TEST(SessionCookie, NothingIsStoredBeforeTheFirstSession) {
    // Snapshot of whatever earlier cases left, since the store is shared by the whole process.
    const QList<QNetworkCookie> before = sessionCookies();
    Constant::setSessionID(QString());
    ZTCommonUtil::configCookie();
    // A null session id adds or changes nothing.
    EXPECT_EQ(sessionCookies(), before);
    Constant::setSessionID("");
    ZTCommonUtil::configCookie();
    // An empty session id is treated the same as a null one.
    EXPECT_EQ(sessionCookies(), before);
}

}  // namespace
