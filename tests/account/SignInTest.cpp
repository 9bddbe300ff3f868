// Sign-in by phone number and by student number against the stand-in: what the user sees, what
// reaches the server, and what is stored only after the one-second success display.
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>

#include "account/ZTLoginAction.h"
#include "account/ZTLoginPhoneController.h"
#include "account/ZTLoginStudentNumberController.h"
#include "app/AppDelegate.h"
#include "app/ZTIndexController.h"
#include "app/ZTRootViewController.h"
#include "core/Constant.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTContext.h"
#include "core/ui/ZTHub.h"
#include "pay/ZTForidenWebViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/account/AccountTestSupport.h"

namespace zt::test {
namespace {

const QString kMd5Of123456 = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");

class SignInTest : public AccountTest {
protected:
    // Signs in by phone number with the right password and lets the success display end.
    void signInByPhone(const QString& phone) {
        openSignIn();
        fill("phoneTextField", phone);
        fill("passwordTextField", "123456");
        tap(QStringLiteral("登录"));
        ASSERT_TRUE(waitForHud(QStringLiteral("登陆成功")));
        d->advance(1000);
    }
    void openStudentSignIn() {
        openSignIn();
        tap(QStringLiteral("学号登录"));
        EXPECT_EQ(d->navigationStackNames(),
                  QStringList({"ZTLoginPhoneController", "ZTLoginStudentNumberController"}));
    }
    // One of the two screens in sight, its fields filled.
    void openAndFill(bool byStudentNumber, const char* identity, const char* password) {
        if (byStudentNumber) {
            openStudentSignIn();
            fill("studentNumberTextField", identity);
        } else {
            openSignIn();
            fill("phoneTextField", identity);
        }
        fill("passwordTextField", password);
    }
};

struct SignInCase {
    const char* name;
    bool byStudentNumber;
    const char* identity;
    const char* successText;
    const char* type;
};
// Test names and failure messages show the case by its name.
void PrintTo(const SignInCase& c, std::ostream* os) {
    *os << c.name;
}

class SignInSuccess : public SignInTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInSuccess, StoresTheAccountOnlyAfterTheOneSecondSuccessDisplay) {
    const SignInCase& c = GetParam();
    QTemporaryDir logDir;
    platform::setLogFile(logDir.filePath("log.txt"));
    const auto context = Constant::getGlobalContext();
    ASSERT_FALSE(context->logon);
    openAndFill(c.byStudentNumber, c.identity, "123456");
    standin->hold("Login");
    tap(QStringLiteral("登录"));
    EXPECT_EQ(d->hudText(), "登录中");
    standin->release("Login");
    ASSERT_TRUE(waitForHud(c.successText));

    // What reached the server: the identity as typed, the MD5 text, the type.
    const QJsonObject form = standin->requests("Login").last().toObject()["form"].toObject();
    EXPECT_EQ(form["Identity"].toString(), c.identity);
    EXPECT_EQ(form["PasswordX"].toString(), kMd5Of123456);
    EXPECT_EQ(form["Type"].toString(), c.type);

    // During the success display nothing is stored yet.
    d->advance(999);
    EXPECT_EQ(Constant::globalAccount(), nullptr);
    EXPECT_FALSE(context->logon);
    EXPECT_TRUE(cachedLauncherRow().isEmpty());

    EXPECT_NE(rootAs<ZTIndexController>(), nullptr);

    d->advance(1);
    ASSERT_NE(Constant::globalAccount(), nullptr);
    EXPECT_NE(rootAs<ZTRootViewController>(), nullptr);
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, StandIn::kSamplePhone);
    EXPECT_TRUE(context->logon);
    EXPECT_EQ(context->account, Constant::globalAccount());
    const QByteArray row = cachedLauncherRow();
    EXPECT_TRUE(row.contains("\"Logon\":true")) << row.toStdString();
    EXPECT_TRUE(row.contains(StandIn::kSamplePhone));
    EXPECT_FALSE(platform::UserDefaults::standard().contains(ZTLoginAction::kReviewKey));
}

// Another screen's toast may take the place of the progress display, and the success display
// lets touches through for its second: "登录" sends no second Login, and leaving the screen then
// still stores the session the server opened.
TEST_P(SignInSuccess, SignsInOnceAndLeavingDuringTheSuccessDisplayKeepsTheSignIn) {
    const SignInCase& c = GetParam();
    const auto context = Constant::getGlobalContext();
    openAndFill(c.byStudentNumber, c.identity, "123456");
    standin->hold("Login");
    tap(QStringLiteral("登录"));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Login") == 1; }));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    tap(QStringLiteral("登录"));
    standin->release("Login");
    ASSERT_TRUE(waitForHud(c.successText));
    tap(QStringLiteral("登录"));
    pause();
    EXPECT_EQ(standin->countOf("Login"), 1);

    tap(QStringLiteral("返回"));
    d->settle();
    d->advance(1000);
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    ASSERT_NE(Constant::globalAccount(), nullptr);
    EXPECT_TRUE(context->logon);
    EXPECT_TRUE(cachedLauncherRow().contains("\"Logon\":true"));
    EXPECT_EQ(standin->countOf("Login"), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, SignInSuccess,
                         ::testing::Values(SignInCase{"ByPhoneNumber", false, StandIn::kSamplePhone,
                                                      "登陆成功", "0"},
                                           SignInCase{"ByStudentNumber", true,
                                                      StandIn::kSampleStudentNo, "登录成功", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedInput {
    const char* name;
    bool byStudentNumber;
    const char* identity;
    const char* password;
    const char* toast;
};
// Test names and failure messages show the case by its name.
void PrintTo(const RefusedInput& c, std::ostream* os) {
    *os << c.name;
}

class SignInRefusesInput : public SignInTest, public ::testing::WithParamInterface<RefusedInput> {};

TEST_P(SignInRefusesInput, ToastsTheRuleAndSendsNothing) {
    const RefusedInput& c = GetParam();
    openAndFill(c.byStudentNumber, c.identity, c.password);
    tap(QStringLiteral("登录"));
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Error);
    EXPECT_EQ(d->hudText(), c.toast);
    d->waitFor([] { return false; }, 200);
    EXPECT_EQ(standin->countOf("Login"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SignInRefusesInput,
    ::testing::Values(
        RefusedInput{"TenDigits", false, "1380000000", "123456", "请输入正确的手机号码"},
        RefusedInput{"TwelveDigits", false, "138000000011", "123456", "请输入正确的手机号码"},
        RefusedInput{"Begins12", false, "12800000001", "123456", "请输入正确的手机号码"},
        RefusedInput{"Begins14", false, "14800000001", "123456", "请输入正确的手机号码"},
        RefusedInput{"Begins19", false, "19800000001", "123456", "请输入正确的手机号码"},
        RefusedInput{"PasswordOfFive", false, "13800000001", "12345", "请输入6-8位密码"},
        RefusedInput{"PasswordOfNine", false, "13800000001", "123456789", "请输入6-8位密码"},
        RefusedInput{"EmptyStudentNumber", true, "", "123456", "请输入正确的学号"},
        RefusedInput{"StudentPasswordOfFive", true, "2015010001", "12345", "请输入6-8位密码"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInTest, TheServersMessageShowsInTheAlertAndNothingIsStored) {
    openSignIn();
    fill("phoneTextField", StandIn::kSamplePhone);
    fill("passwordTextField", "654321");
    tap(QStringLiteral("登录"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("账号或密码错误")));
    EXPECT_EQ(d->alert()->title(), "提示");
    EXPECT_EQ(d->alert()->actionTitles(), QStringList({"确定"}));
    EXPECT_FALSE(d->hudVisible());
    d->advance(2000);
    EXPECT_EQ(Constant::globalAccount(), nullptr);
    EXPECT_TRUE(cachedLauncherRow().isEmpty());
    // The fields keep what was typed; the alert's button only closes it.
    EXPECT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d->findByName("passwordTextField"))->text(), "654321");
    EXPECT_EQ(d->alert(), nullptr);
    // The next try goes out.
    fill("passwordTextField", "123456");
    tap(QStringLiteral("登录"));
    ASSERT_TRUE(waitForHud(QStringLiteral("登陆成功")));
    EXPECT_EQ(standin->countOf("Login"), 2);
}

TEST_F(SignInTest, ATransportFailureShowsTheFixedText) {
    openStudentSignIn();
    standin->script("Login", 500, "<html>oops</html>");
    fill("studentNumberTextField", StandIn::kSampleStudentNo);
    fill("passwordTextField", "123456");
    tap(QStringLiteral("登录"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("网络访问异常")));
    EXPECT_EQ(Constant::globalAccount(), nullptr);
}

TEST_F(SignInTest, OnlyAPhoneSignInWithTheReviewNumberMarksReviewMode) {
    openStudentSignIn();
    // The review account by its student number: no marker.
    fill("studentNumberTextField", "2015019999");
    fill("passwordTextField", "123456");
    tap(QStringLiteral("登录"));
    ASSERT_TRUE(waitForHud(QStringLiteral("登录成功")));
    d->advance(1000);
    ASSERT_NE(Constant::globalAccount(), nullptr);
    EXPECT_FALSE(platform::UserDefaults::standard().contains(ZTLoginAction::kReviewKey));

    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    app->setupIndexController();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    openSignIn();
    fill("phoneTextField", "17749125530");
    fill("passwordTextField", "123456");
    tap(QStringLiteral("登录"));
    ASSERT_TRUE(waitForHud(QStringLiteral("登陆成功")));
    EXPECT_FALSE(platform::UserDefaults::standard().contains(ZTLoginAction::kReviewKey));
    d->advance(1000);
    EXPECT_EQ(platform::UserDefaults::standard().string(ZTLoginAction::kReviewKey), "shenhe");
}

// A sign-out takes a new session and keeps the context of the one before: the context the
// sign-in caches (an offline start takes its session id from there) carries the session in use.
TEST_F(SignInTest, TheCachedContextCarriesTheSessionInUse) {
    const auto context = Constant::getGlobalContext();
    ASSERT_TRUE(context);
    const QString inUse = Constant::sessionID();
    ASSERT_FALSE(inUse.isEmpty());
    context->sessionID = QStringLiteral("sid-before-sign-out");
    signInByPhone(StandIn::kSamplePhone);
    const QByteArray row = cachedLauncherRow();
    EXPECT_TRUE(row.contains("\"SessionID\":\"" + inUse.toUtf8() + "\"")) << row.toStdString();
}

TEST_F(SignInTest, WithoutAContextTheSignInHoldsAndCachesNothing) {
    Constant::setGlobalContext(nullptr);
    signInByPhone(StandIn::kSamplePhone);
    ASSERT_NE(Constant::globalAccount(), nullptr);
    EXPECT_EQ(Constant::getGlobalContext(), nullptr);
    EXPECT_TRUE(cachedLauncherRow().isEmpty());
}

TEST_F(SignInTest, AnAccountThatOwesTheFeeLandsOnThePaymentPage) {
    signInByPhone(StandIn::kPayingPhone);
    auto* nav = rootAs<platform::NavigationController>();
    ASSERT_NE(nav, nullptr);
    EXPECT_NE(qobject_cast<ZTForidenWebViewController*>(nav->viewControllers().value(0)), nullptr);
    EXPECT_TRUE(Constant::globalAccount()->requirePayment());
}

TEST_F(SignInTest, TheLinksGoBackAndOnToRecoveryAndReturnClosesTheStack) {
    openStudentSignIn();
    tap(QStringLiteral("忘记密码?"));
    EXPECT_EQ(d->navigationStackNames().last(), "ZTForgetPhoneController");
    tap(QStringLiteral("返回"));  // recovery goes back to the root of the stack
    d->settle();
    EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTLoginPhoneController"}));
    tap(QStringLiteral("学号登录"));
    tap(QStringLiteral("手机号码登录"));
    d->settle();
    EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTLoginPhoneController"}));
    // "返回" of the phone sign-in closes the whole stack: the welcome screen is in sight.
    tap(QStringLiteral("返回"));
    d->settle();
    EXPECT_TRUE(waitForTop("ZTIndexController"));
}

}  // namespace
}  // namespace zt::test
