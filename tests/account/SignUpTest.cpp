// Sign-up in five steps against the stand-in, the SMS code read from its log: the whole way with
// and without the student check, and the refusals of every step.
#include <QAccessible>
#include <QJsonObject>
#include <QLineEdit>

#include "account/ZTInputTextField.h"
#include "account/ZTSetUpPasswordController.h"
#include "account/ZTSignupFinishController.h"
#include "account/ZTValiCodeButton.h"
#include "account/ZTVerificationCodeController.h"
#include "account/ZTVerificationPhoneNumController.h"
#include "account/ZTVerificationStudentController.h"
#include "app/ZTRootViewController.h"
#include "core/AppConfig.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTContext.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Config.h"
#include "platform/net/DataTask.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/Accessibility.h"

namespace zt::test {
namespace {

// The number of the new account in every sign-up here. The full flow goes through with it, unlike
// StandIn::kSamplePhone, whose send the server refuses.
const QString kNewPhone = QStringLiteral("13900000077");

// Every test starts on step 1 of the sign-up, opened in SetUp.
class SignUpTest : public AccountTest {
protected:
    // The base SetUp runs first, and openSignUp only then. nav is read after it, so it is the
    // stack that step 1 is in.
    void SetUp() override {
        AccountTest::SetUp();
        openSignUp();
        nav = d->navigationController();
    }
    // It waits instead of checking at once, because each step is pushed only after its reply comes
    // in.
    bool topIs(const char* className) { return waitForTop(className); }
    // Step 1 up to the confirmed send, then step 2 in sight.
    void sendCodeTo(const QString& phone) {
        // An ASSERT in this void helper only leaves the helper. The calling test goes on, so
        // callers that need step 2 check the top again or fail later.
        fill("phoneTextField", phone);
        tap(QStringLiteral("发送验证码"));
        // The send always goes through a confirm alert first, and its "确定" starts the request.
        ASSERT_NE(d->alert(), nullptr);
        // Holding SendCode keeps the reply back, so "发送消息中" can be checked while the request is
        // out. Releasing it lets step 2 be pushed.
        standin->hold("SendCode");
        ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
        EXPECT_EQ(d->hudText(), "发送消息中");
        standin->release("SendCode");
        ASSERT_TRUE(topIs("ZTVerificationCodeController"));
    }
    void passCodeStep(const QString& phone) {
        fill("codeTextField", code(phone));
        standin->hold("ValidateCode");
        tap(QStringLiteral("下一步"));
        EXPECT_EQ(d->hudText(), "请稍等");
        standin->release("ValidateCode");
        ASSERT_TRUE(topIs("ZTVerificationStudentController"));
    }
    // It is looked up by object name on each call. It gives null when the button is not on screen,
    // since qobject_cast of null is null.
    ZTValiCodeButton* codeButton() const {
        return qobject_cast<ZTValiCodeButton*>(d->findByName("resendCodeBtn"));
    }

    platform::NavigationController* nav = nullptr;
};

TEST_F(SignUpTest, FiveStepsWithTheStudentCheckOpenTheTabsAndLeaveTheSessionAlone) {
    const auto context = Constant::getGlobalContext();
    sendCodeTo(kNewPhone);
    // Step 2 shows the number as typed; its button counts from the first moment.
    EXPECT_NE(d->find(kNewPhone), nullptr);
    ASSERT_NE(codeButton(), nullptr);
    // The count starts the moment step 2 shows, so the button is unavailable at once.
    EXPECT_FALSE(codeButton()->isAvailable());
    // A sign-up send carries Type "0".
    EXPECT_EQ(standin->requests("SendCode").last().toObject()["form"].toObject()["Type"].toString(),
              "0");

    passCodeStep(kNewPhone);
    fill("studentNumberTextField", "2015010003");
    fill("identityTextField", "150031");
    standin->hold("ValidateIdentity");
    tap(QStringLiteral("认证"));
    EXPECT_EQ(d->hudText(), "认证中");
    standin->release("ValidateIdentity");
    ASSERT_TRUE(topIs("ZTSetUpPasswordController"));

    // "abc123" has six characters, the lower end of the 6-8 rule that step 4 keeps.
    fill("passwordTextField", "abc123");
    standin->hold("Register");
    tap(QStringLiteral("下一步"));
    EXPECT_EQ(d->hudText(), "正在传递消息");
    standin->release("Register");
    ASSERT_TRUE(topIs("ZTSignupFinishController"));
    EXPECT_FALSE(d->hudVisible());

    const QJsonObject form = standin->requests("Register").last().toObject()["form"].toObject();
    EXPECT_EQ(form["StudentNo"].toString(), "2015010003");
    EXPECT_EQ(form["IDCard"].toString(), "150031");
    EXPECT_EQ(form["PhoneNumber"].toString(), kNewPhone);
    EXPECT_EQ(form["Code"].toString(), code(kNewPhone));
    // The password travels only as its MD5 hex text, computed here by the same helper instead of a
    // fixed literal.
    EXPECT_EQ(form["PasswordX"].toString(), ZTCommonUtil::md5HexDigest("abc123"));

    // Only the account is stored: the session context and the cache stay as the launcher left
    // them.
    ASSERT_NE(Constant::globalAccount(), nullptr);
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, kNewPhone);
    // Sign-up leaves the context alone: it is not logged on, it holds no account, and the
    // launcher's cached row stays empty. The opening of the tabs changes none of it either.
    EXPECT_FALSE(context->logon);
    EXPECT_EQ(context->account, nullptr);
    EXPECT_TRUE(cachedLauncherRow().isEmpty());
    // The welcome page has no way back; its button opens the tabs.
    EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTSignupFinishController"}));
    // The finish page's "下一步" replaces the root with the tabs.
    tap(QStringLiteral("下一步"));
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    EXPECT_FALSE(context->logon);
    EXPECT_TRUE(cachedLauncherRow().isEmpty());
}

// Unlike a sign-in, which lands on the payment page, a sign-up of an account owing the fee still
// reaches the tabs.
TEST_F(SignUpTest, AnAccountThatOwesTheFeeStillReachesTheTabs) {
    sendCodeTo(kNewPhone);
    passCodeStep(kNewPhone);
    tap(QStringLiteral("我不是学生,跳过"));
    ASSERT_TRUE(topIs("ZTSetUpPasswordController"));
    // QString::arg fills every %1, so the same account fields go both at the top level of the
    // reply and inside "Item".
    const QString account = QStringLiteral(
        R"("AccountID": "20001", "MobilePhone": "13900000077", "RequirePayment": 1, "Status": 0)");
    standin->script("Register", 200,
                    QStringLiteral(R"({%1, "Msg": "注册成功", "Item": {%1}})").arg(account));
    fill("passwordTextField", "123456");
    tap(QStringLiteral("下一步"));
    ASSERT_TRUE(topIs("ZTSignupFinishController"));
    ASSERT_NE(Constant::globalAccount(), nullptr);
    EXPECT_TRUE(Constant::globalAccount()->requirePayment());
    tap(QStringLiteral("下一步"));
    EXPECT_TRUE(waitForRoot<ZTRootViewController>());
}

// With the skip, no ValidateIdentity is sent. Register still carries StudentNo and IDCard, both
// empty. "12345678" has eight characters, the upper end of the rule.
TEST_F(SignUpTest, TheSkipSendsNoCheckAndRegistersWithEmptyStudentFields) {
    sendCodeTo(kNewPhone);
    passCodeStep(kNewPhone);
    tap(QStringLiteral("我不是学生,跳过"));
    ASSERT_TRUE(topIs("ZTSetUpPasswordController"));
    EXPECT_EQ(standin->countOf("ValidateIdentity"), 0);
    fill("passwordTextField", "12345678");
    tap(QStringLiteral("下一步"));
    ASSERT_TRUE(topIs("ZTSignupFinishController"));
    const QJsonObject form = standin->requests("Register").last().toObject()["form"].toObject();
    EXPECT_TRUE(form.contains("StudentNo"));
    EXPECT_EQ(form["StudentNo"].toString(), "");
    EXPECT_EQ(form["IDCard"].toString(), "");
    ASSERT_NE(Constant::globalAccount(), nullptr);
}

TEST_F(SignUpTest, StepOneRefusesABadNumberAndCancelSendsNothing) {
    // "12900000077" begins with 12 and "1390000007" has ten digits. Each is refused with a toast
    // before any alert.
    for (const char* bad : {"12900000077", "1390000007"}) {
        fill("phoneTextField", bad);
        tap(QStringLiteral("发送验证码"));
        EXPECT_EQ(d->hudText(), "请输入正确的手机号");
        EXPECT_EQ(d->alert(), nullptr);
    }
    fill("phoneTextField", kNewPhone);
    tap(QStringLiteral("发送验证码"));
    ASSERT_NE(d->alert(), nullptr);
    EXPECT_EQ(d->alert()->title(), "请确定输入的是正确的手机号码");
    // The message repeats the number as typed, in quotes.
    EXPECT_EQ(d->alert()->message(),
              "您输入的手机号码是\"13900000077\",我们将把验证码以短信的形式发送至该手机");
    EXPECT_EQ(d->alert()->actionTitles(), QStringList({"取消", "确定"}));
    EXPECT_TRUE(d->tapAlertAction(QStringLiteral("取消")));
    // A waitFor whose condition never holds is a 200 ms pause, long enough for a wrongly sent
    // request to show up in the count.
    d->waitFor([] { return false; }, 200);
    EXPECT_EQ(standin->countOf("SendCode"), 0);
    EXPECT_EQ(qobject_cast<QLineEdit*>(d->findByName("phoneTextField"))->text(), kNewPhone);
}

// The server refuses the send, and its message shows as an error display while step 1 stays alone
// on the stack.
TEST_F(SignUpTest, ARefusedSendShowsTheServersMessageAndStays) {
    fill("phoneTextField", StandIn::kSamplePhone);  // already signed up
    tap(QStringLiteral("发送验证码"));
    ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
    ASSERT_TRUE(waitForHud(QStringLiteral("该手机号已注册")));
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Error);
    EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTVerificationPhoneNumController"}));

    // A dropped connection: the platform's sentence for it.
    standin->script("SendCode", 0, QString(), 0, true);
    tap(QStringLiteral("发送验证码"));
    ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
    ASSERT_TRUE(waitForReply());
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Error);
    EXPECT_EQ(d->hudText(), "网络连接已中断。");
}

TEST_F(SignUpTest, StepTwoChecksTheCodeAndGoingBackEmptiesStepOne) {
    sendCodeTo(kNewPhone);
    // Five digits, seven digits and a letter are each refused on the screen. None of them reaches
    // ValidateCode.
    for (const char* bad : {"12345", "1234567", "12a456"}) {
        fill("codeTextField", bad);
        tap(QStringLiteral("下一步"));
        EXPECT_EQ(d->hudText(), "请输入正确的验证码");
    }
    EXPECT_EQ(standin->countOf("ValidateCode"), 0);

    // The wrong code is picked to differ from the real one. If the real one is "000000", "111111"
    // is used instead.
    const QString wrong = code(kNewPhone) == "000000" ? "111111" : "000000";
    fill("codeTextField", wrong);
    tap(QStringLiteral("下一步"));
    ASSERT_TRUE(waitForHud(QStringLiteral("验证码错误或已过期")));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d->findByName("codeTextField"))->text(), wrong);
    EXPECT_EQ(d->navigationStackNames().last(), "ZTVerificationCodeController");

    // Swiping back to step 1 empties its number field.
    d->swipeBack();
    EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTVerificationPhoneNumController"}));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d->findByName("phoneTextField"))->text(), "");
}

TEST_F(SignUpTest, TheResendButtonCountsAgainWhateverTheServerSays) {
    sendCodeTo(kNewPhone);
    ZTValiCodeButton* button = codeButton();
    // After the first second the title reads 60. After 60 seconds in all, the button is available
    // again.
    d->advance(1000);
    EXPECT_EQ(button->title(platform::Button::Disabled), "60S后重试");
    // A screen reader reads what the button shows, the count included.
    EXPECT_EQ(button->accessibleName(), "60S后重试");
    d->advance(59000);
    ASSERT_TRUE(button->isAvailable());
    EXPECT_EQ(button->accessibleName(), button->currentTitle());

    // A refused resend shows nothing and counts again from 60.
    standin->hold("SendCode", 200, R"({"Status": 7, "Msg": "发送太频繁"})");
    d->tap(button);
    EXPECT_EQ(d->hudText(), "发送消息中");
    standin->release("SendCode");
    ASSERT_TRUE(waitForReply());
    EXPECT_FALSE(d->hudVisible());
    EXPECT_FALSE(button->isAvailable());
    EXPECT_EQ(button->second(), 60);
    EXPECT_EQ(standin->requests("SendCode")
                  .last()
                  .toObject()["form"]
                  .toObject()["PhoneNumber"]
                  .toString(),
              kNewPhone);

    // A failed resend leaves it available, with the error's text.
    d->advance(60000);
    ASSERT_TRUE(button->isAvailable());
    standin->script("SendCode", 0, QString(), 0, true);
    d->tap(button);
    ASSERT_TRUE(waitForReply());
    EXPECT_EQ(d->hudText(), "网络连接已中断。");
    EXPECT_TRUE(button->isAvailable());
}

// While it counts, the button stays a Tab stop that reads as unavailable with its count, and
// neither a key nor a tap asks again; at the end it reads as available, and the screen reader is
// told of both changes.
TEST_F(SignUpTest, TheCountingButtonIsAStopThatReadsUnavailableUntilTheCountEnds) {
    // The update handler takes a function with no captures, so the list it fills is static and is
    // cleared here. Only state changes of a ZTValiCodeButton that touch "disabled" are recorded.
    activateAccessibility();
    static QList<bool> disabledChanges;  // the button's disabled state, as each change told it
    disabledChanges.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() == QAccessible::StateChanged &&
            qobject_cast<ZTValiCodeButton*>(event->object()) &&
            static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().disabled)
            disabledChanges << event->accessibleInterface()->state().disabled;
    });
    // Its destructor removes the handler even when an ASSERT below leaves the test early.
    struct Reset {
        ~Reset() { QAccessible::installUpdateHandler(nullptr); }
    } reset;
    sendCodeTo(kNewPhone);
    ZTValiCodeButton* button = codeButton();
    ASSERT_NE(button, nullptr);
    // Five seconds into the 60-second count, the button is still counting. sent is the baseline
    // for the keys and the tap below.
    d->advance(5000);
    const qsizetype sent = standin->countOf("SendCode");

    bool reached = false;
    // Up to 20 Tab presses are tried. The button must be reached while counting, or the test
    // stops.
    for (int i = 0; i < 20 && !reached; ++i) {
        d->press(Qt::Key_Tab);
        reached = d->focused() == button;
    }
    ASSERT_TRUE(reached) << "a Tab stop while counting";
    QAccessibleInterface* iface = accessibleOf(button);
    EXPECT_TRUE(iface->state().disabled);
    EXPECT_TRUE(iface->state().focused);
    EXPECT_EQ(iface->text(QAccessible::Name), button->currentTitle());
    EXPECT_TRUE(button->currentTitle().endsWith("S后重试")) << button->currentTitle().toStdString();
    // No accessible actions are offered while counting. They come back when the count ends.
    EXPECT_TRUE(actionsOf(iface).isEmpty());

    // Space, Return and a tap must neither send nor open the alert, nor leave the button down. The
    // remaining second is compared unchanged.
    const qint64 second = button->second();
    d->press(Qt::Key_Space);
    d->press(Qt::Key_Return);
    EXPECT_EQ(d->focused(), button);
    d->tap(button);
    d->settle();
    EXPECT_EQ(standin->countOf("SendCode"), sent);
    EXPECT_EQ(d->alert(), nullptr);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(button->second(), second) << "the count goes on as it was";

    // Each check moves the clock one second, until the count ends.
    ASSERT_TRUE(d->waitFor([&] {
        d->advance(1000);
        return !button->isCounting();
    }));
    EXPECT_FALSE(iface->state().disabled);
    EXPECT_EQ(iface->text(QAccessible::Name), "发送验证码");
    EXPECT_FALSE(actionsOf(iface).isEmpty());
    // Exactly two changes are told: disabled when the count began after the send, and enabled at
    // its end.
    EXPECT_EQ(disabledChanges, (QList<bool>{true, false}));
}

TEST_F(SignUpTest, StepThreeRefusesItsFieldsAndLiftsTheViewWhileEditing) {
    sendCodeTo(kNewPhone);
    passCodeStep(kNewPhone);
    auto* step3 = qobject_cast<ZTVerificationStudentController*>(d->topViewController());
    ASSERT_NE(step3, nullptr);

    // An empty student number is refused first. Then identity tails of five and seven characters
    // are refused without a request.
    tap(QStringLiteral("认证"));
    EXPECT_EQ(d->hudText(), "请输入正确的学号");
    fill("studentNumberTextField", "2015010003");
    for (const char* tail : {"15003", "1500310"}) {
        fill("identityTextField", tail);
        tap(QStringLiteral("认证"));
        EXPECT_EQ(d->hudText(), "请输入身份证后6位");
    }
    EXPECT_EQ(standin->countOf("ValidateIdentity"), 0);

    // The server's refusal of a 6-character tail of any kind.
    fill("identityTextField", "abcdef");
    tap(QStringLiteral("认证"));
    ASSERT_TRUE(waitForHud(QStringLiteral("学号或身份证号不正确")));
    EXPECT_EQ(standin->requests("ValidateIdentity")
                  .last()
                  .toObject()["form"]
                  .toObject()["IDCard"]
                  .toString(),
              "abcdef");

    // Editing lifts the view: 70 points for the card, 20 for the number; a background tap ends
    // editing and brings it back.
    QWidget* view = step3->view();
    // The lift depends on the field, not on the order: the card field gives -70 and the number
    // field -20 from the same rest position. gestureAction ends editing, and the view comes back
    // after settle.
    const int restY = view->y();
    d->type(d->findByName("identityTextField"), "");
    EXPECT_EQ(view->y(), restY - 70);
    d->type(d->findByName("studentNumberTextField"), "");
    EXPECT_EQ(view->y(), restY - 20);
    step3->gestureAction();
    d->settle();
    EXPECT_EQ(view->y(), restY);
}

TEST_F(SignUpTest, StepFourRefusesAShortPasswordAndShowsARefusedRegistration) {
    sendCodeTo(kNewPhone);
    passCodeStep(kNewPhone);
    tap(QStringLiteral("我不是学生,跳过"));
    ASSERT_TRUE(topIs("ZTSetUpPasswordController"));
    // Five characters are refused on the screen, and no Register is sent.
    fill("passwordTextField", "12345");
    tap(QStringLiteral("下一步"));
    EXPECT_EQ(d->hudText(), "您需要设置一个6-8位的密码");
    EXPECT_EQ(standin->countOf("Register"), 0);

    // Status 3 is a refusal: its Msg shows, the screen stays on step 4, and no account is stored.
    standin->script("Register", 200, R"({"Status": 3, "Msg": "验证码已失效"})");
    fill("passwordTextField", "123456");
    tap(QStringLiteral("下一步"));
    ASSERT_TRUE(waitForHud(QStringLiteral("验证码已失效")));
    d->waitFor([] { return false; }, 200);
    EXPECT_EQ(d->navigationStackNames().last(), "ZTSetUpPasswordController");
    EXPECT_EQ(Constant::globalAccount(), nullptr);
}

// Another screen's toast in place of the progress display puts the step's button in reach again
// while its request is on its way: it sends nothing more.
enum class Step { Send, Resend, Check, Identity, Password };
using StepCase = OnceCase<Step>;

// open(step) brings one step into sight, filled so that its button sends a request.
class SignUpOnce : public SignUpTest, public ::testing::WithParamInterface<StepCase> {
protected:
    // The step in sight, filled so that its button sends.
    void open(Step step) {
        // The send is step 1 itself, so only the number is filled.
        if (step == Step::Send) {
            fill("phoneTextField", kNewPhone);
            return;
        }
        sendCodeTo(kNewPhone);
        // Sixty seconds end the count, so the resend button is available.
        if (step == Step::Resend) d->advance(60000);
        if (step == Step::Check) fill("codeTextField", code(kNewPhone));
        // Send, Resend and Check end here, with step 2 in sight.
        if (step != Step::Identity && step != Step::Password) return;
        passCodeStep(kNewPhone);
        if (step == Step::Password) {
            tap(QStringLiteral("我不是学生,跳过"));
            ASSERT_TRUE(topIs("ZTSetUpPasswordController"));
            fill("passwordTextField", "123456");
            return;
        }
        // Only Identity reaches this point, with a number and a tail the check accepts.
        fill("studentNumberTextField", "2015010003");
        fill("identityTextField", "150031");
    }
};

// The send triple names the button and the request. The Send case also lists "确定", the action of
// the confirm alert that step 1 puts before its request. Exactly one request must go out.
TEST_P(SignUpOnce, ASecondTapWhileTheFirstIsOnItsWaySendsNothing) {
    open(GetParam().step);
    EXPECT_EQ(sentWithASecondTapOnItsWay(GetParam().send), 1);
}

// "跳过" while "认证" is on its way would push the password step a second time when the check is
// accepted.
TEST_F(SignUpOnce, SkippingWhileTheCheckIsOnItsWayWaitsForIt) {
    open(Step::Identity);
    // The check is held and counted as sent before the toast hides the progress display. The skip
    // is tapped while the check is still out.
    standin->hold("ValidateIdentity");
    tap(QStringLiteral("认证"));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("ValidateIdentity") == 1; }));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    tap(QStringLiteral("我不是学生,跳过"));
    standin->release("ValidateIdentity");
    // The count of unfinished tasks reaching zero means the held check has been answered. The
    // stack must then hold the password step only once.
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
    d->settle();
    EXPECT_EQ(d->navigationStackNames().count("ZTSetUpPasswordController"), 1)
        << d->navigationStackNames().join(' ').toStdString();
}

// A refused registration sends its screen no reply (its message shows all the same), a failed one
// an error: after either, "下一步" registers again.
TEST_F(SignUpOnce, AfterARefusedOrFailedRegistrationNextSendsAgain) {
    open(Step::Password);
    struct Outcome {
        const char* name;
        int status;
        QString body;
        bool dropped;
        QString shown;
    };
    // A refused reply and a dropped connection, each with the text it shows.
    const Outcome outcomes[] = {
        {"Refused", 200, R"({"Status": 3, "Msg": "验证码已失效"})", false, "验证码已失效"},
        {"Dropped", 0, QString(), true, "网络连接已中断。"},
    };
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.name);
        // before plus two counts the outcome's request and the retry. The retry is scripted as
        // refused, so step 4 stays in sight for the next outcome.
        const int before = standin->countOf("Register");
        standin->script("Register", o.status, o.body, 0, o.dropped);
        tap(QStringLiteral("下一步"));
        ASSERT_TRUE(waitForHud(o.shown));
        ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
        // Two seconds let the display go before the password is typed again.
        d->advance(2000);
        fill("passwordTextField", "123456");
        standin->script("Register", 200, R"({"Status": 3, "Msg": "验证码已失效"})");
        tap(QStringLiteral("下一步"));
        EXPECT_TRUE(d->waitFor([&] { return standin->countOf("Register") == before + 2; }));
        ASSERT_TRUE(waitForHud(QStringLiteral("验证码已失效")));
        d->advance(2000);
        fill("passwordTextField", "123456");
    }
    EXPECT_EQ(d->navigationStackNames().last(), "ZTSetUpPasswordController");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SignUpOnce,
    ::testing::Values(StepCase{"Send", Step::Send, {"发送验证码", "SendCode", "确定"}},
                      StepCase{"Resend", Step::Resend, {"发送验证码", "SendCode"}},
                      StepCase{"Check", Step::Check, {"下一步", "ValidateCode"}},
                      StepCase{"Identity", Step::Identity, {"认证", "ValidateIdentity"}},
                      StepCase{"Password", Step::Password, {"下一步", "Register"}}),
    [](const auto& info) { return std::string(info.param.name); });

// height is in points. campusShown is whether the label should be visible at that height.
struct ScreenCase {
    const char* name;
    int height;
    bool campusShown;
};
// Test names and failure messages show the case by its name.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// It has no AccountTest. Each case builds its own Driver at the case's screen size.
class SignUpCampusLabel : public ::testing::TestWithParam<ScreenCase> {};

// Above 450 points the label hides; hidden, it keeps its place above the student-number field.
TEST_P(SignUpCampusLabel, HidesOnScreensAbove450PointsAndKeepsItsPlace) {
    // The defaults and the screen size are set before the controller is built, since its layout
    // reads them when it is shown.
    registerAppConfigDefaults();
    platform::Config::shared().set("screen/size", QStringLiteral("320x%1").arg(GetParam().height));
    Driver::Options options;
    options.screen = QSize(320, GetParam().height);
    Driver d(options);
    auto* step3 = new ZTVerificationStudentController();
    d.showInNavigation(step3);
    platform::Label* campus = step3->campusLabel();
    EXPECT_EQ(campus->isVisible(), GetParam().campusShown);
    EXPECT_FALSE(campus->text().isEmpty());
    QWidget* field = step3->studentNumberTextField();
    // QRect::bottom() is top plus height minus 1. Field top minus that, minus 1, is the gap in
    // points, expected to be 14 whether or not the label is hidden.
    EXPECT_EQ(field->geometry().top() - campus->geometry().bottom() - 1, 14);
    // A hidden label keeps a height above zero, so the field below it does not move up.
    EXPECT_GT(campus->height(), 0);
}

// 450 shows the label and 480 hides it, so 450 is the largest height that still shows it.
INSTANTIATE_TEST_SUITE_P(Screens, SignUpCampusLabel,
                         ::testing::Values(ScreenCase{"Height480", 480, false},
                                           ScreenCase{"Height450", 450, true},
                                           ScreenCase{"Height667", 667, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zt::test
