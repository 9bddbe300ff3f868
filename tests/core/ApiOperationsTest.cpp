// Every operation of the account, start-up, Home and Life services against the stand-in: the
// request it sends, the model it delivers and its signal terms.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>

#include "core/Constant.h"
#include "core/api/ZTApiForgetPasswordService.h"
#include "core/api/ZTApiHomeService.h"
#include "core/api/ZTApiInitService.h"
#include "core/api/ZTApiLifeService.h"
#include "core/api/ZTApiLoginService.h"
#include "core/api/ZTApiSignupService.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

using platform::Error;
using zt::test::StandIn;

namespace {

// What one subscriber saw, whatever the model type.
struct Outcome {
    // Models are kept as their JsonModel base: a null model is stored as a null pointer, and its
    // type is checked later through OpCase::model.
    std::vector<std::shared_ptr<platform::JsonModel>> values;
    std::optional<Error> error;
    bool completed = false;
    bool ended() const { return error || completed; }
};

// A signal of any model type, seen through its subscriptions.
using Subscribe = std::function<platform::Disposable(Outcome&)>;

template <class M>
Subscribe erase(platform::Signal<std::shared_ptr<M>> signal) {
    // The signal is copied into the function, and each call makes a fresh subscription that
    // records into the given Outcome, which must outlive it.
    return [signal](Outcome& out) {
        return signal.subscribe([&out](const std::shared_ptr<M>& m) { out.values.push_back(m); },
                                [&out](const Error& e) { out.error = e; },
                                [&out]() { out.completed = true; });
    };
}

template <class M>
bool is(const platform::JsonModel* m) {
    // A dynamic_cast on the base pointer, so a null model fails the check.
    return dynamic_cast<const M*>(m) != nullptr;
}

// Whether an operation's request goes out when its signal is created (AtOnce) or only when it is
// first subscribed.
enum class Start { AtOnce, FirstSubscription };
// How a 500 reply reaches the subscriber: Wrapped as a fixed domain with code 1, PassedOn with the
// reply's Msg and Status, or Plain as the serializer's unacceptable-status error.
enum class Failures { Wrapped, PassedOn, Plain };
// What a 2xx body that is not JSON gives: an error, an absent value (with or without the parse
// error in the log), or Register's readable error.
enum class Parse { Error, Unchecked, Logged, RegisterError };

struct OpCase {
    const char* name;
    const char* method;
    const char* op;
    const char* path;
    // Exact query (GET) or form (POST) fields; "*" stands for any non-empty value.
    QJsonObject fields;
    std::function<Subscribe(StandIn&)> call;
    bool (*model)(const platform::JsonModel*);
    Start start;
    bool completes;
    Failures failures;
    Parse parse;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const OpCase& c, std::ostream* os) {
    *os << c.name;
}

const QString kNewPhone = QStringLiteral("13912345678");
const QString kMd5 = QStringLiteral("e14fcd72fc01736928c70c08a0328de5");  // "123456"

// The sign-up's last step, after the code it needs has been sent.
Subscribe registerWithCode(StandIn& standin) {
    Outcome sent;
    erase(ZTApiSignupService::apiRegisterCodeSignalWithPhone(kNewPhone))(sent);
    zt::test::waitFor([&] { return sent.ended(); });
    return erase(
        ZTApiSignupService::apiRegisterWithSubmitModel({{"StudentNo", "2015010003"},
                                                        {"IDCard", "150031"},
                                                        {"PhoneNumber", kNewPhone},
                                                        {"Code", standin.lastCode(kNewPhone)},
                                                        {"PasswordX", kMd5}}));
}

// "/api/Slide" and "/api/WebExtension" each serve both Home and Life, which differ only in their
// fields. The two SendCode cases differ in Type and in when the request starts.
const OpCase kCases[] = {
    {"Version",
     "GET",
     "Version",
     "/api/Version",
     {{"Version", "2.1"}},
     [](StandIn&) { return erase(ZTApiInitService::apiVersionSignalWithVersion(2.1)); },
     is<ZTVersion>,
     Start::FirstSubscription,
     true,
     Failures::Plain,
     Parse::Error},
    {"Init",
     "POST",
     "Init",
     "/api/Init",
     {},
     [](StandIn&) { return erase(ZTApiInitService::apiInitSignal()); },
     is<ZTContext>,
     Start::FirstSubscription,
     true,
     Failures::PassedOn,
     Parse::Error},
    {"Login",
     "POST",
     "Login",
     "/api/Login",
     {{"Identity", StandIn::kSampleStudentNo}, {"PasswordX", kMd5}, {"Type", "1"}},
     [](StandIn&) {
         return erase(
             ZTApiLoginService::apiLoginSignalWithIdentity(StandIn::kSampleStudentNo, kMd5, 1));
     },
     is<ZTAccount>,
     Start::FirstSubscription,
     true,
     Failures::Wrapped,
     Parse::Error},
    {"Logout",
     "POST",
     "Logout",
     "/api/Logout",
     {},
     [](StandIn&) { return erase(ZTApiLoginService::apiLogoutSignal()); },
     is<ZTBaseResponseModel>,
     Start::FirstSubscription,
     true,
     Failures::Wrapped,
     Parse::Error},
    {"ValidateIdentity",
     "POST",
     "ValidateIdentity",
     "/api/ValidateIdentity",
     {{"StudentNo", "2015010003"}, {"IDCard", "150031"}},
     [](StandIn&) {
         return erase(
             ZTApiSignupService::apiValidIdentitySignalWithStudentNumber("2015010003", "150031"));
     },
     is<ZTBaseResponseModel>,
     Start::FirstSubscription,
     true,
     Failures::PassedOn,
     Parse::Unchecked},
    {"SignupSendCode",
     "POST",
     "SendCode",
     "/api/SendCode",
     {{"PhoneNumber", kNewPhone}, {"Type", "0"}},
     [](StandIn&) { return erase(ZTApiSignupService::apiRegisterCodeSignalWithPhone(kNewPhone)); },
     is<ZTBaseResponseModel>,
     Start::FirstSubscription,
     true,
     Failures::PassedOn,
     Parse::Unchecked},
    {"Register",
     "POST",
     "Register",
     "/api/Register",
     {{"StudentNo", "2015010003"},
      {"IDCard", "150031"},
      {"PhoneNumber", kNewPhone},
      {"Code", "*"},
      {"PasswordX", kMd5}},
     registerWithCode,
     is<ZTSignupResponse>,
     Start::FirstSubscription,
     true,
     Failures::PassedOn,
     Parse::RegisterError},
    {"RecoverySendCode",
     "POST",
     "SendCode",
     "/api/SendCode",
     {{"PhoneNumber", StandIn::kSamplePhone}, {"Type", "1"}},
     [](StandIn&) {
         return erase(
             ZTApiForgetPasswordService::apiRegisterCodeSignalWithPhone(StandIn::kSamplePhone));
     },
     is<ZTBaseResponseModel>,
     Start::AtOnce,
     true,
     Failures::PassedOn,
     Parse::Unchecked},
    {"ValidateCode",
     "POST",
     "ValidateCode",
     "/api/ValidateCode",
     {{"PhoneNumber", StandIn::kSamplePhone}, {"Code", "123456"}},
     [](StandIn&) {
         return erase(ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(StandIn::kSamplePhone,
                                                                              "123456"));
     },
     is<ZTBaseResponseModel>,
     Start::AtOnce,
     true,
     Failures::PassedOn,
     Parse::Unchecked},
    {"ForgetPassword",
     "POST",
     "ForgetPassword",
     "/api/ForgetPassword",
     {{"PhoneNumber", StandIn::kSamplePhone}, {"Code", "123456"}, {"NewPasswordX", kMd5}},
     [](StandIn&) {
         return erase(ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(StandIn::kSamplePhone,
                                                                              "123456", kMd5));
     },
     is<ZTBaseResponseModel>,
     Start::FirstSubscription,
     true,
     Failures::Wrapped,
     Parse::Unchecked},
    {"HomeSlide",
     "GET",
     "Slide",
     "/api/Slide",
     {{"Type", "0"}},
     [](StandIn&) { return erase(ZTApiHomeService::apiSlideSignal()); },
     is<ZTSlide>,
     Start::FirstSubscription,
     true,
     Failures::Wrapped,
     Parse::Error},
    {"NewsList",
     "GET",
     "GetNewsList",
     "/api/GetNewsList",
     {{"pageSize", "10"}},
     [](StandIn&) { return erase(ZTApiHomeService::apiNewList()); },
     is<ZTNewsList>,
     Start::FirstSubscription,
     false,
     Failures::Wrapped,
     Parse::Error},
    {"HomeWebExtension",
     "GET",
     "WebExtension",
     "/api/WebExtension",
     {{"pageSize", "10"}},
     [](StandIn&) { return erase(ZTApiHomeService::apiWebExtension()); },
     is<ZTExtensionList>,
     Start::FirstSubscription,
     true,
     Failures::Wrapped,
     Parse::Logged},
    {"LifeSlide",
     "GET",
     "Slide",
     "/api/Slide",
     {{"Type", "1"}},
     [](StandIn&) { return erase(ZTApiLifeService::apiSlideSignal()); },
     is<ZTLifeSlide>,
     Start::FirstSubscription,
     true,
     Failures::Wrapped,
     Parse::Error},
    {"LifeWebExtension",
     "GET",
     "WebExtension",
     "/api/WebExtension",
     {{"Type", "1"}},
     [](StandIn&) { return erase(ZTApiLifeService::apiWebExtension()); },
     is<ZTLifeExtensionList>,
     Start::FirstSubscription,
     true,
     Failures::Wrapped,
     Parse::Logged},
};

class ApiOperations : public ::testing::TestWithParam<OpCase> {
protected:
    void SetUp() override {
        platform::Config::shared().set("api/host", standin.apiHost());
        auto version = std::make_shared<ZTVersion>();
        version->baseAddress = standin.baseUrl() + "/api";
        Constant::setGlobalVersion(version);
        Constant::setSessionID(QString());
        logPath = zt::test::home() + "/ops.log";
        platform::setLogFile(logPath);
    }
    void TearDown() override {
        // Logging is switched off so later tests do not write to this fixture's log file.
        platform::setLogFile(QString());
        Constant::setGlobalVersion(nullptr);
    }

    // Subscribes and waits for the first value or the end.
    Outcome run(const Subscribe& subscribe) {
        Outcome out;
        subscribe(out);
        // Also waits for a first value, because operations that never complete, such as NewsList,
        // would otherwise time out. The spin then catches a completion that follows the value.
        EXPECT_TRUE(zt::test::waitFor([&] { return out.ended() || !out.values.empty(); }));
        zt::test::spin(50);  // a completion right after the value
        return out;
    }
    QString logText() const {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    StandIn standin;
    QString logPath;
};

}  // namespace

TEST_P(ApiOperations, SendsItsRequestAndDeliversItsModel) {
    const OpCase& c = GetParam();
    const Subscribe subscribe = c.call(standin);
    // AtOnce operations must already have sent their request before anyone subscribes; the spin
    // lets the reply land, so the first subscriber gets it replayed.
    if (c.start == Start::AtOnce) {
        ASSERT_TRUE(zt::test::waitFor([&] { return standin.countOf(c.op) == 1; }));
        zt::test::spin(100);  // the reply arrives before anybody listens
    } else {
        // FirstSubscription operations must still have sent nothing after 100 ms without a
        // subscriber.
        zt::test::spin(100);
        ASSERT_EQ(standin.countOf(c.op), 0) << "sent before the first subscription";
    }
    Outcome first = run(subscribe);
    ASSERT_FALSE(first.error) << first.error->debugString().toStdString();
    ASSERT_EQ(first.values.size(), 1u);
    ASSERT_TRUE(first.values[0]);
    EXPECT_TRUE(c.model(first.values[0].get()));
    EXPECT_EQ(first.completed, c.completes);

    // A later subscriber gets the same outcome replayed, without a second request.
    Outcome late = run(subscribe);
    ASSERT_EQ(late.values.size(), 1u);
    EXPECT_EQ(late.values[0], first.values[0]);
    EXPECT_EQ(late.completed, c.completes);

    const QJsonArray reqs = standin.requests(c.op);
    ASSERT_EQ(reqs.size(), 1);
    const QJsonObject req = reqs[0].toObject();
    EXPECT_EQ(req["method"].toString(), c.method);
    EXPECT_EQ(req["path"].toString(), c.path);
    // GET fields are read from the recorded query, POST fields from the form.
    const QJsonObject sent = req[QString(c.method) == "GET" ? "query" : "form"].toObject();
    // The key lists must match exactly, so an extra or missing field fails even when every
    // expected value matches.
    EXPECT_EQ(sent.keys(), c.fields.keys());
    for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
        if (it.value().toString() == "*") {
            EXPECT_FALSE(sent[it.key()].toString().isEmpty()) << it.key().toStdString();
        } else {
            EXPECT_EQ(sent[it.key()].toString(), it.value().toString()) << it.key().toStdString();
        }
    }
}

TEST_P(ApiOperations, HttpFailureIsWrappedOrPassedOn) {
    const OpCase& c = GetParam();
    // The same 500 JSON reply serves every operation; its Failures term decides whether the
    // subscriber sees the fixed wrapped error, the reply's own Msg and Status, or the serializer's
    // error.
    standin.script(c.op, 500, R"({"Status":7,"Msg":"服务器维护中"})");
    const Subscribe subscribe = c.call(standin);
    Outcome out = run(subscribe);
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(out.values.empty());
    switch (c.failures) {
        case Failures::Wrapped:
            EXPECT_EQ(out.error->domain, "网络访问异常");
            EXPECT_EQ(out.error->code, 1);
            break;
        case Failures::PassedOn:
            EXPECT_EQ(out.error->domain, "服务器维护中");
            EXPECT_EQ(out.error->code, 7);
            break;
        case Failures::Plain:
            EXPECT_EQ(out.error->domain, platform::kHTTPResponseSerializerErrorDomain);
            EXPECT_EQ(out.error->code, platform::kUnacceptableStatusCode);
            break;
    }
}

TEST_P(ApiOperations, BodyThatDoesNotParse) {
    const OpCase& c = GetParam();
    standin.script(c.op, 200, "<html>维护</html>");
    const Subscribe subscribe = c.call(standin);
    Outcome out = run(subscribe);
    // Read from the log after the run, so Unchecked and Logged differ only in whether the JSON
    // model error reached the log.
    const bool logged = logText().contains(platform::kJsonModelErrorDomain);
    switch (c.parse) {
        case Parse::Error:
            ASSERT_TRUE(out.error);
            EXPECT_EQ(out.error->domain, platform::kJsonModelErrorDomain);
            EXPECT_TRUE(out.values.empty());
            break;
        case Parse::RegisterError:
            ASSERT_TRUE(out.error);
            EXPECT_EQ(out.error->domain, ZTApiSignupService::unreadableRegisterReplyText());
            break;
        case Parse::Unchecked:
        case Parse::Logged:
            EXPECT_FALSE(out.error);
            ASSERT_EQ(out.values.size(), 1u);
            EXPECT_EQ(out.values[0], nullptr);
            EXPECT_EQ(out.completed, c.completes);
            EXPECT_EQ(logged, c.parse == Parse::Logged);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Services, ApiOperations, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The global account is cleared first, so any stored account can only come from the run. The
// shared progress HUD is dismissed afterwards so its text does not carry over.
class Register : public ::testing::Test {
protected:
    void SetUp() override {
        auto version = std::make_shared<ZTVersion>();
        version->baseAddress = standin.baseUrl() + "/api";
        Constant::setGlobalVersion(version);
        Constant::setGlobalAccount(nullptr);
    }
    void TearDown() override {
        Constant::setGlobalVersion(nullptr);
        platform::ProgressHUD::shared().dismiss();
    }
    StandIn standin;
};

// StudentNo and IDCard are left empty; the phone is the one the success test requests a code for.
const QVariantMap kSubmit{{"StudentNo", ""},
                          {"IDCard", ""},
                          {"PhoneNumber", "13912345678"},
                          {"Code", "123456"},
                          {"PasswordX", "e14fcd72fc01736928c70c08a0328de5"}};

}  // namespace

// A refused sign-up only shows the server's message; the screen hears nothing.
TEST_F(Register, NonZeroStatusShowsTheToastAndNoEvent) {
    // A 200 reply with a non-zero status still counts as refused.
    standin.script("Register", 200, R"({"Status":2,"Msg":"验证码错误或已过期"})");
    Outcome out;
    erase(ZTApiSignupService::apiRegisterWithSubmitModel(kSubmit))(out);
    ASSERT_TRUE(zt::test::waitFor([&] { return standin.countOf("Register") == 1; }));
    ASSERT_TRUE(zt::test::waitFor(
        [&] { return platform::ProgressHUD::shared().text() == "验证码错误或已过期"; }));
    zt::test::spin(100);
    EXPECT_TRUE(out.values.empty());
    // The signal neither delivers, fails nor completes; only the HUD text shows the refusal.
    EXPECT_FALSE(out.ended());
    EXPECT_EQ(Constant::globalAccount(), nullptr);
}

// On success the account of the reply's top level becomes the account of this run.
TEST_F(Register, SuccessStoresTheAccountAndDeliversTheReply) {
    Outcome sent;
    erase(ZTApiSignupService::apiRegisterCodeSignalWithPhone("13912345678"))(sent);
    ASSERT_TRUE(zt::test::waitFor([&] { return sent.ended(); }));
    QVariantMap submit = kSubmit;
    submit["Code"] = standin.lastCode("13912345678");
    Outcome out;
    erase(ZTApiSignupService::apiRegisterWithSubmitModel(submit))(out);
    ASSERT_TRUE(zt::test::waitFor([&] { return out.ended(); }));
    ASSERT_TRUE(out.completed);
    auto reply = std::dynamic_pointer_cast<ZTSignupResponse>(out.values.at(0));
    ASSERT_TRUE(reply && reply->item);
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->item->mobilePhone, "13912345678");
    ASSERT_TRUE(Constant::globalAccount());
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, "13912345678");
    // The stored account has the reply item's phone number but is a separate object, built from
    // the reply's top-level keys.
    EXPECT_NE(Constant::globalAccount(), reply->item);  // read from the top-level keys
}
