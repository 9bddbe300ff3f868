// The captive-portal client against a loopback portal that keeps the raw request: the sign-in
// form byte for byte, the headers, the reply decoding and its check, the failures and the
// time-outs in virtual time.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <atomic>
#include <limits>

#include "core/AppConfig.h"
#include "core/Constant.h"
#include "core/api/ZTApiHomeService.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/net/URLErrors.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnv.h"

using platform::Error;
using platform::Signal;

namespace zt::test {
namespace {

// The two realms differ so the wire test can tell which one a call picked: the expected body uses
// the realm both as serviceType and after "%40" in userName.
const QString kSchoolRealm = QStringLiteral("school.realm.test");
const QString kCarrierRealm = QStringLiteral("carrier.realm.test");

// Encodes a reply the way the portal does: percent-encode the JSON text, then Base64 the result,
// so the client has to undo Base64 first and percent-encoding second. The reply rows below are
// built with it, apart from the ones that feed raw or damaged bytes.
QByteArray portalBody(const QByteArray& json) {
    return QUrl::toPercentEncoding(QString::fromUtf8(json)).toBase64();
}

// Collects every value a signal emits and the last error it reports; run returns as soon as either
// one is present.
struct Outcome {
    std::vector<QJsonValue> values;
    std::optional<Error> error;
};

class PortalClient : public ::testing::Test {
protected:
    // The handler reads status, reply and holdMs when each request comes in, not when it is
    // registered, so a test can change them at any time before calling run. Both portal hosts name
    // the same loopback server, so school and carrier calls both reach the one "/portal/pws"
    // route.
    void SetUp() override {
        registerAppConfigDefaults();
        server.server().Post("/portal/pws",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 // Counted before the hold, so a time-out test can see that the
                                 // request arrived while its answer is still held back.
                                 ++arrived;
                                 if (holdMs > 0) server.hold(holdMs);
                                 res.status = status;
                                 res.set_content(reply.toStdString(), "text/plain");
                             });
        server.start();
        // A bare "host:port" with no scheme; the client adds the scheme and the "/portal/pws" path
        // itself.
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
        auto& config = platform::Config::shared();
        config.set("portal/school", host);
        config.set("portal/carrier", host);
        config.set("portal/schoolRealm", kSchoolRealm);
        config.set("portal/carrierRealm", kCarrierRealm);
        // A session id exists, and still no portal request may carry it.
        Constant::setSessionID(QStringLiteral("session-0123456789"));
    }
    // Uninstalling the clock matters only after a PortalTimeout case, but it is done every time so
    // that no later test runs in virtual time. The session id and the config are cleared because
    // both are shared across the process.
    void TearDown() override {
        server.stop();
        platform::Clock::install(nullptr);
        Constant::setSessionID(QString());
        platform::Config::shared().clear();
    }
    // The subscription is kept in the fixture's keep field. The wait ends on the first value or
    // error, so a signal that emits more than once is only read up to that point.
    Outcome run(const Signal<QJsonValue>& signal) {
        Outcome out;
        keep = signal.subscribe([&out](const QJsonValue& v) { out.values.push_back(v); },
                                [&out](const Error& e) { out.error = e; });
        EXPECT_TRUE(waitFor([&] { return !out.values.empty() || out.error; }));
        return out;
    }

    LoopbackServer server;
    // The defaults answer every request at once with 200 and a sign-in success; a test overrides
    // them before it subscribes.
    int status = 200;
    QByteArray reply = portalBody(R"({"errorNumber":1})");
    int holdMs = 0;
    std::atomic<int> arrived{0};  // counted as a request comes in, before it is answered
    platform::Disposable keep;
};

// --- the sign-in form on the wire ------------------------------------------------------------

struct WireCase {
    // userNameOnWire is the name after percent-encoding; userPwdOnWire is the Base64 of the
    // password after percent-encoding, so the "=" padding shows up as "%3D".
    const char* name;
    bool carrier;
    QString userName;
    QString password;
    const char* userNameOnWire;  // before "%40<realm>"
    const char* userPwdOnWire;
};
// gtest prints a parameter through this, so a failure names the row instead of dumping its bytes.
void PrintTo(const WireCase& c, std::ostream* os) {
    *os << c.name;
}

class PortalWire : public PortalClient, public ::testing::WithParamInterface<WireCase> {};

// The whole body is compared as one string, so the order of the fifteen fields, the empty values
// and the literal "null" values all count.
TEST_P(PortalWire, SendsTheFifteenFieldsInOrderWithThePortalHeadersAndNoSessionId) {
    const WireCase& c = GetParam();
    const auto signal =
        c.carrier ? ZTApiHomeService::apiUnicomNetworkLoginWithUserName(c.userName, c.password)
                  : ZTApiHomeService::apiBaseNetworkLoginWithUserName(c.userName, c.password);
    // The request must not go out when the signal is built, only when it is subscribed to.
    EXPECT_EQ(server.requestCount(), 0u) << "nothing goes out before the first subscription";
    run(signal);
    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests().front();
    const QString realm = c.carrier ? kCarrierRealm : kSchoolRealm;
    // "%1" appears twice, as serviceType and after "%40" in userName, so both take the realm. With
    // the SchoolPlainName row this gives
    // "...serviceType=school.realm.test&userName=abc%40school.realm.test&userPwd=cHc%3D...".
    const QString expected =
        QStringLiteral(
            "appRootUrl=&assignIpType=0&basip=&dcPwdNeedEncrypt=1&entrance=null"
            "&language=Chinese&portalProxyIP=&portalProxyPort=&serviceType=%1"
            "&userName=%2%40%1&userPwd=%3&userip=&usermac=null&userurl=&wlannasid=")
            .arg(realm, QLatin1String(c.userNameOnWire), QLatin1String(c.userPwdOnWire));
    EXPECT_EQ(QString::fromStdString(request.body), expected);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/portal/pws?t=li");
    EXPECT_EQ(request.header("Accept"),
              "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    // The header is checked under the name "UserAgent", with no hyphen.
    EXPECT_EQ(request.header("UserAgent"),
              "Mozilla/5.0 (X11; Linux i686) AppleWebKit/535.11 (KHTML, like Gecko) "
              "Chrome/17.0.963.79 Safari/535.11");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    // No portal request may carry the session id, even though SetUp set one.
    EXPECT_FALSE(request.headers.count("SID"));
}

// 48 bytes make exactly 64 Base64 characters (48 / 3 × 4). 49 bytes make 68, which goes past 64
// and gets a line break. The *Base64 strings come from Qt's toBase64, which inserts no breaks, so
// they serve as the reference.
const QString k48 = QString(48, u'a');
const QString k49 = QString(49, u'a');
const std::string k48Base64 = QByteArray(48, 'a').toBase64().toStdString();
const std::string k49Base64 = QByteArray(49, 'a').toBase64().toStdString();

// Worked rows: "pw" encodes to "cHc=", which goes on the wire as "cHc%3D". ">>>?" encodes to
// "Pj4+Pw==", which goes on the wire as "Pj4%2BPw%3D%3D". The 48-character row points c_str() into
// the file-scope std::string, so the pointer stays valid for the whole run.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortalWire,
    ::testing::Values(
        WireCase{"SchoolPlainName", false, "abc", "pw", "abc", "cHc%3D"},
        WireCase{"CarrierPlainName", true, "abc", "pw", "abc", "cHc%3D"},
        // "+", "=", "&" and a space in the name; "+" and "=" in the Base64 of the password.
        WireCase{"ReservedCharacters", false, "a+b=c&d e", ">>>?", "a%2Bb%3Dc%26d%20e",
                 "Pj4%2BPw%3D%3D"},
        WireCase{"NameWithAnAt", false, "x@y", "pw", "x%40y", "cHc%3D"},
        WireCase{"EmptyPassword", false, "abc", "", "abc", ""},
        WireCase{"Password48IsOneLine", true, "abc", k48, "abc", k48Base64.c_str()},
        WireCase{"Password49BreaksAfter64", true, "abc", k49, "abc",
                 "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh%0D%0AYQ%3D%3D"}),
    [](const auto& info) { return info.param.name; });

// Checks the client's password field directly: 64 characters for 48 bytes, and for 49 bytes the
// first 64 characters, CRLF, then the last 4 ("YQ==").
TEST_F(PortalClient, TheFortyEightCharacterLineIsSixtyFourCharacters) {
    // The table's rows above rest on these lengths.
    EXPECT_EQ(ZTApiHomeService::portalPasswordField(k48).size(), 64);
    EXPECT_EQ(ZTApiHomeService::portalPasswordField(k49),
              QString::fromStdString(k49Base64.substr(0, 64) + "\r\n" + k49Base64.substr(64)));
}

// Each run replaces the subscription kept in keep; the server has to log two requests, one from
// each of the two sign-out calls.
TEST_F(PortalClient, SignOutPostsNothingWithThePortalHeaders) {
    for (bool carrier : {false, true}) {
        run(carrier ? ZTApiHomeService::apiUnicomNetworkOffline()
                    : ZTApiHomeService::apiBaseNetworkOffline());
    }
    ASSERT_EQ(server.requestCount(), 2u);
    for (const auto& request : server.requests()) {
        // The sign-out target is "t=lo" where the sign-in target is "t=li", and the sign-out posts
        // an empty body.
        EXPECT_EQ(request.target, "/portal/pws?t=lo");
        EXPECT_EQ(request.body, "");
        EXPECT_FALSE(request.header("UserAgent").empty());
        EXPECT_FALSE(request.headers.count("SID"));
    }
}

// The client refuses the password on the client side: the error arrives without any request being
// made.
TEST_F(PortalClient, APasswordOutsideAsciiFailsAtOnceAndSendsNothing) {
    const Outcome out = run(ZTApiHomeService::apiBaseNetworkLoginWithUserName("abc", "密码"));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->domain, ZTApiHomeService::portalPasswordRefusal());
    // A predicate that is never true makes this a plain 100 ms wait, long enough for a request
    // sent late to show up in the count.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(server.requestCount(), 0u);
}

// --- replies ---------------------------------------------------------------------------------

struct DecodeCase {
    // value is "" when decoding yields an undefined value; refusedCode 0 means the check lets the
    // reply through as a sign-in.
    const char* name;
    QByteArray body;
    const char* value;   // the decoded value as compact JSON in an array; "" for none
    qint64 refusedCode;  // 0: signed in
    const char* reason;
};
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Strips the "=" padding so the rows can show the decoder restoring it; {"a":"xy"} loses two "="
// and {"a":"x"} loses one.
QByteArray withoutPadding(const QByteArray& json) {
    QByteArray b = portalBody(json);
    while (b.endsWith('=')) b.chop(1);
    return b;
}

class PortalReply : public PortalClient, public ::testing::WithParamInterface<DecodeCase> {};

// Runs in two steps: first the raw decoding through the sign-in call, then checkPortalSignIn on
// the decoded value, so decoding and judging are checked apart.
TEST_P(PortalReply, DecodesAndChecksAsThePortalMeantIt) {
    const DecodeCase& c = GetParam();
    reply = c.body;
    const Outcome raw = run(ZTApiHomeService::apiBaseNetworkLoginWithUserName("abc", "pw"));
    ASSERT_EQ(raw.values.size(), 1u);
    const QJsonValue value = raw.values.front();
    // An undefined value becomes empty bytes, which matches the "" rows. Wrapping the value in an
    // array lets bare values such as 3 be serialised, because QJsonDocument only holds an object
    // or an array.
    const QByteArray shown = value.isUndefined()
                                 ? QByteArray()
                                 : QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    EXPECT_EQ(shown, QByteArray(c.value));

    const Outcome checked = run(ZTApiHomeService::checkPortalSignIn(value));
    if (c.refusedCode == 0) {
        EXPECT_FALSE(checked.error);
        ASSERT_EQ(checked.values.size(), 1u);
        EXPECT_EQ(checked.values.front(), value);
    } else {
        // A refusal takes its domain from portServIncludeFailedReason when the field is there and
        // from a fixed text otherwise, and its code is the errorNumber converted to an integer.
        ASSERT_TRUE(checked.error);
        EXPECT_EQ(checked.error->domain, QString::fromUtf8(c.reason));
        EXPECT_EQ(checked.error->code, c.refusedCode);
        // The "orignal" key, spelled as the code has it, carries the decoded object back to the
        // caller.
        EXPECT_EQ(checked.error->userInfo.value("orignal").toMap(),
                  value.toObject().toVariantMap());
    }
}

// {"a":"x"} is 9 characters: its Base64 is 12 long with one "=", and percent-encoded it is
// "%7B%22a%22%3A%22x%22%7D" (23 characters, Base64 32 long).
const QByteArray kCrLfInside = [] {
    QByteArray b = QByteArray("%7B%22a%22").toBase64();  // 16 characters with its padding
    return b.left(8) + "\r\n" + b.mid(8);                // 18: "==" is added, which spoils it
}();

// In these rows errorNumber 0 or 1, a missing value, null, a negative number and "nan" all sign
// in; 2 and above are refusals. Text is read by its leading number (" 2.5 " gives 2, "4次" gives
// 4). Fractions are truncated (2.9 gives 2). Values past qint64 clamp to its maximum. A bare value
// or an empty body signs in. "+" is not turned into a space. A CRLF inside the text still counts
// toward the padding, which spoils the decoding. A bad percent sequence or bytes that are not
// UTF-8 decode to nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortalReply,
    ::testing::Values(
        DecodeCase{"ErrorNumber1", portalBody(R"({"errorNumber":1})"), R"([{"errorNumber":1}])", 0,
                   ""},
        DecodeCase{"ErrorNumber0", portalBody(R"({"errorNumber":0})"), R"([{"errorNumber":0}])", 0,
                   ""},
        DecodeCase{"NoErrorNumber", portalBody(R"({"ok":true})"), R"([{"ok":true}])", 0, ""},
        DecodeCase{
            "Refused3", portalBody(R"({"errorNumber":3,"portServIncludeFailedReason":"密码错误"})"),
            R"([{"errorNumber":3,"portServIncludeFailedReason":"密码错误"}])", 3, "密码错误"},
        DecodeCase{"RefusedText3",
                   portalBody(R"({"errorNumber":"3","portServIncludeFailedReason":"r"})"),
                   R"([{"errorNumber":"3","portServIncludeFailedReason":"r"}])", 3, "r"},
        DecodeCase{"RefusedFractionTruncated", portalBody(R"({"errorNumber":2.9})"),
                   R"([{"errorNumber":2.9}])", 2, "认证失败"},
        // A refusal is one at any size or in any form: never converted beyond what an integer
        // holds (the code is then the largest one).
        DecodeCase{"Refused1e19", portalBody(R"({"errorNumber":1e19})"),
                   R"([{"errorNumber":1e+19}])", std::numeric_limits<qint64>::max(), "认证失败"},
        DecodeCase{"Refused1e300",
                   portalBody(R"({"errorNumber":1e300,"portServIncludeFailedReason":"r"})"),
                   R"([{"errorNumber":1e+300,"portServIncludeFailedReason":"r"}])",
                   std::numeric_limits<qint64>::max(), "r"},
        DecodeCase{"RefusedText1e19", portalBody(R"({"errorNumber":"1e19"})"),
                   R"([{"errorNumber":"1e19"}])", std::numeric_limits<qint64>::max(), "认证失败"},
        DecodeCase{"RefusedTextOfTwentyDigits",
                   portalBody(R"({"errorNumber":"99999999999999999999"})"),
                   R"([{"errorNumber":"99999999999999999999"}])",
                   std::numeric_limits<qint64>::max(), "认证失败"},
        DecodeCase{"RefusedTextFraction", portalBody(R"({"errorNumber":" 2.5 "})"),
                   R"([{"errorNumber":" 2.5 "}])", 2, "认证失败"},
        DecodeCase{"RefusedTextWithWord", portalBody(R"({"errorNumber":"4次"})"),
                   R"([{"errorNumber":"4次"}])", 4, "认证失败"},
        DecodeCase{"NegativeHugeSignsIn", portalBody(R"({"errorNumber":-1e19})"),
                   R"([{"errorNumber":-1e+19}])", 0, ""},
        DecodeCase{"NegativeTextSignsIn", portalBody(R"({"errorNumber":"-7"})"),
                   R"([{"errorNumber":"-7"}])", 0, ""},
        DecodeCase{"NotANumberTextSignsIn", portalBody(R"({"errorNumber":"nan"})"),
                   R"([{"errorNumber":"nan"}])", 0, ""},
        DecodeCase{"NullErrorNumberSignsIn", portalBody(R"({"errorNumber":null})"),
                   R"([{"errorNumber":null}])", 0, ""},
        DecodeCase{"BareValueSignsIn", portalBody("3"), "[3]", 0, ""},
        DecodeCase{"EmptyBodySignsIn", "", "", 0, ""},
        DecodeCase{"PlusStaysPlus", portalBody(R"({"a":"x+y"})").replace("%2B", "+"),
                   R"([{"a":"x+y"}])", 0, ""},
        DecodeCase{"PaddingTwoAdded", withoutPadding(R"({"a":"xy"})"), R"([{"a":"xy"}])", 0, ""},
        DecodeCase{"PaddingOneAdded", withoutPadding(R"({"a":"x"})"), R"([{"a":"x"}])", 0, ""},
        // Four characters outside the alphabet keep the length a multiple of four.
        DecodeCase{"OutsideTheAlphabetSkipped",
                   portalBody(R"({"a":"x"})").insert(4, "\r\n").insert(14, "  "), R"([{"a":"x"}])",
                   0, ""},
        DecodeCase{"CrLfCountsForThePadding", kCrLfInside, "", 0, ""},
        DecodeCase{"BadPercentSequence", QByteArray("%7B%zz").toBase64(), "", 0, ""},
        DecodeCase{"NotUtf8", QByteArray("\xff\xfe\xfd\xfc"), "", 0, ""}),
    [](const auto& info) { return info.param.name; });

// status stays 500 for both calls. A failed sign-in passes on code -1011. A failed sign-out
// reports code 0 and puts the same failure's localized description in its domain, which must not
// be empty.
TEST_F(PortalClient, SignInFailuresPassOnAndSignOutFailuresCarryTheirDescription) {
    status = 500;
    const Outcome in = run(ZTApiHomeService::apiBaseNetworkLoginWithUserName("abc", "pw"));
    ASSERT_TRUE(in.error);
    EXPECT_EQ(in.error->code, -1011);
    const Outcome out = run(ZTApiHomeService::apiUnicomNetworkOffline());
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code, 0);
    EXPECT_EQ(out.error->domain,
              in.error->userInfo.value(platform::kLocalizedDescriptionKey).toString());
    EXPECT_FALSE(out.error->domain.isEmpty());
}

// ms is the time-out the client is expected to use for this call; signOut selects which error
// shape the test expects.
struct TimeoutCase {
    const char* name;
    std::function<Signal<QJsonValue>()> make;
    qint64 ms;
    bool signOut;
};
void PrintTo(const TimeoutCase& c, std::ostream* os) {
    *os << c.name;
}
class PortalTimeout : public PortalClient, public ::testing::WithParamInterface<TimeoutCase> {};

// The virtual clock is installed before subscribing, so the request's time-out timer runs on it
// and only moves when advance is called. holdMs keeps the server's answer back for a minute of
// real time, so only the time-out can end the call.
TEST_P(PortalTimeout, GivesUpAfterItsTimeOut) {
    platform::VirtualClock clock;
    platform::Clock::install(&clock);
    holdMs = 60000;
    Outcome out;
    keep = GetParam().make().subscribe([&](const QJsonValue& v) { out.values.push_back(v); },
                                       [&](const Error& e) { out.error = e; });
    // The time-out is only advanced once the request has reached the server.
    ASSERT_TRUE(waitFor([&] { return arrived == 1; }));
    // The upload's progress restarts the time-out; let it arrive before time moves.
    waitFor([] { return false; }, 100);
    // One millisecond short of the time-out must not fail; the last millisecond must.
    clock.advance(GetParam().ms - 1);
    waitFor([] { return false; }, 50);
    EXPECT_FALSE(out.error);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return bool(out.error); }));
    // A timed-out sign-out gets its own text in the domain with code 0; a timed-out sign-in keeps
    // the URL error domain with TimedOut.
    if (GetParam().signOut) {
        EXPECT_EQ(out.error->domain, QStringLiteral("请求超时。"));
        EXPECT_EQ(out.error->code, 0);
    } else {
        EXPECT_EQ(out.error->domain, platform::kURLErrorDomain);
        EXPECT_EQ(out.error->code, platform::URLError::TimedOut);
    }
    server.stop();
}

// Only the carrier sign-in waits 20 s; the school sign-in and both sign-outs wait 10 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortalTimeout,
    ::testing::Values(
        TimeoutCase{"SchoolSignIn",
                    [] { return ZTApiHomeService::apiBaseNetworkLoginWithUserName("a", "b"); },
                    10000, false},
        TimeoutCase{"CarrierSignIn",
                    [] { return ZTApiHomeService::apiUnicomNetworkLoginWithUserName("a", "b"); },
                    20000, false},
        TimeoutCase{"SchoolSignOut", [] { return ZTApiHomeService::apiBaseNetworkOffline(); },
                    10000, true},
        TimeoutCase{"CarrierSignOut", [] { return ZTApiHomeService::apiUnicomNetworkOffline(); },
                    10000, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zt::test
