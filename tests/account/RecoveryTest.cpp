// Password recovery against the stand-in: the code sent, checked and used, the count resumed
// when the first screen is opened again, and the refusals of each step.
#include <QJsonObject>
#include <QLineEdit>

#include "account/ZTForgetPhoneController.h"
#include "account/ZTInputTextField.h"
#include "account/ZTValiCodeButton.h"
#include "app/ZTIndexController.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/ui/ZTBlueButton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/account/AccountTestSupport.h"

namespace zt::test {
namespace {

const QString kPhone = QString::fromLatin1(StandIn::kSamplePhone);

class RecoveryTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        openSignIn();
        nav = d->navigationController();
    }
    // From the phone sign-in, as a person gets there.
    ZTForgetPhoneController* openRecovery() {
        tap(QStringLiteral("学号登录"));
        tap(QStringLiteral("忘记密码?"));
        d->settle();
        return qobject_cast<ZTForgetPhoneController*>(nav->topViewController());
    }
    bool topIs(const char* className) { return waitForTop(className); }
    // The send state up to "发送成功"; with a status the service answers the send with this
    // reply instead of its own.
    void firstSend(const QString& phone, int status = 0, const QString& body = QString()) {
        fill("phoneNumberView", phone);
        tap(QStringLiteral("发送验证码"));
        standin->hold("SendCode", status, body);
        ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
        EXPECT_EQ(d->hudText(), "发送消息中");
        standin->release("SendCode");
        ASSERT_TRUE(waitForHud(QStringLiteral("发送成功")));
    }

    platform::NavigationController* nav = nullptr;
};

TEST_F(RecoveryTest, AStudentSetsANewPasswordAndSignsInWithIt) {
    ZTForgetPhoneController* screen = openRecovery();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isResendState());
    EXPECT_EQ(screen->title(), "通过手机找回密码");

    fill("phoneNumberView", kPhone);
    tap(QStringLiteral("发送验证码"));
    ASSERT_NE(d->alert(), nullptr);
    EXPECT_EQ(d->alert()->title(), "请确定输入的是正确的手机号码");
    EXPECT_EQ(d->alert()->message(),
              "您输入的手机号码是\"13800000001\",我们将把验证码以短信的形式发送至该手机");
    ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
    // Stored before the request goes out.
    EXPECT_EQ(Constant::getLastValidPhoneNumber(), kPhone);
    ASSERT_TRUE(waitForHud(QStringLiteral("发送成功")));
    EXPECT_EQ(standin->requests("SendCode").last().toObject()["form"].toObject()["Type"].toString(),
              "1");

    // The resend state only after the second of "发送成功".
    EXPECT_FALSE(screen->isResendState());
    d->advance(1000);
    ASSERT_TRUE(screen->isResendState());
    EXPECT_EQ(screen->phoneLable()->text(), kPhone);
    EXPECT_TRUE(screen->phoneLable()->isVisible());
    EXPECT_FALSE(screen->phoneNumberView()->isVisible());
    EXPECT_FALSE(screen->resendButton()->isAvailable());
    d->advance(1000);
    EXPECT_EQ(screen->resendButton()->title(platform::Button::Disabled), "60S后重试");
    EXPECT_EQ(screen->resendButton()->accessibleName(), "60S后重试");
    d->advance(60000);
    ASSERT_TRUE(screen->resendButton()->isAvailable());
    EXPECT_EQ(screen->resendButton()->accessibleName(), "重新发送");

    fill("sendCodeTextField", code(kPhone));
    standin->hold("ValidateCode");
    tap(QStringLiteral("下一步"));
    EXPECT_EQ(d->hudText(), "验证中...");
    standin->release("ValidateCode");
    ASSERT_TRUE(topIs("ZTForgetNewPasswordController"));

    fill("passWordTextField", "654321");
    tap(QStringLiteral("提交"));
    ASSERT_TRUE(topIs("ZTForgetFinishController"));
    const QJsonObject form =
        standin->requests("ForgetPassword").last().toObject()["form"].toObject();
    EXPECT_EQ(form["PhoneNumber"].toString(), kPhone);
    EXPECT_EQ(form["Code"].toString(), code(kPhone));
    EXPECT_EQ(form["NewPasswordX"].toString(), ZTCommonUtil::md5HexDigest("654321"));
    // No way back from the last screen; its button leaves for the welcome screen, signed out.
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
    d->swipeBack();
    EXPECT_EQ(d->navigationStackNames().last(), "ZTForgetFinishController");
    tap(QStringLiteral("立即登录"));
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    EXPECT_EQ(Constant::globalAccount(), nullptr);

    // The new password signs in.
    signInFromIndex(kPhone, QStringLiteral("654321"));
}

TEST_F(RecoveryTest, TheCodeCheckFailsOnAnyRefusalEvenWithoutAMessage) {
    ZTForgetPhoneController* screen = openRecovery();
    firstSend(kPhone);
    d->advance(1000);
    for (const char* body : {R"({"Status": 5, "Msg": ""})", R"({"Status": 5})"}) {
        standin->script("ValidateCode", 200, body);
        fill("sendCodeTextField", "123456");
        tap(QStringLiteral("下一步"));
        ASSERT_TRUE(d->waitFor([&] { return d->alert() != nullptr; })) << body;
        EXPECT_EQ(d->alert()->title(), "提示");
        EXPECT_EQ(d->alert()->message(), "发生了未知错误。") << "never an empty message";
        EXPECT_FALSE(d->hudVisible());
        EXPECT_EQ(nav->topViewController(), screen);
        d->tapAlertAction(QStringLiteral("确定"));
    }
    // The server's own refusal shows its message.
    fill("sendCodeTextField", code(kPhone) == "000000" ? "111111" : "000000");
    tap(QStringLiteral("下一步"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("验证码错误或已过期")));
    d->tapAlertAction(QStringLiteral("确定"));

    // The code rule: six digits.
    for (const char* bad : {"12345", "12a456"}) {
        fill("sendCodeTextField", bad);
        tap(QStringLiteral("下一步"));
        EXPECT_EQ(d->hudText(), "请保证输入的验证码是六位数字。");
    }
}

TEST_F(RecoveryTest, ARefusalWithAnEmptyMessageStillCountsAsSent) {
    ZTForgetPhoneController* screen = openRecovery();
    firstSend(kPhone, 200, R"({"Status": 3, "Msg": ""})");
    d->advance(1000);
    EXPECT_TRUE(screen->isResendState());
}

// The second of "发送成功" lets touches through; a send already accepted is not sent again: a
// second SMS would leave only its own code valid.
TEST_F(RecoveryTest, ATapDuringTheSuccessMessageSendsNoSecondCode) {
    ZTForgetPhoneController* screen = openRecovery();
    firstSend(kPhone);
    const int sent = standin->countOf("SendCode");
    tap(QStringLiteral("发送验证码"));
    EXPECT_FALSE(d->tapAlertAction(QStringLiteral("确定")));
    pause();
    EXPECT_EQ(standin->countOf("SendCode"), sent);
    d->advance(1000);
    EXPECT_TRUE(screen->isResendState());
    EXPECT_FALSE(screen->resendButton()->isAvailable());

    // The same for a resend, once the count has run out.
    d->advance(60000);
    ASSERT_TRUE(screen->resendButton()->isAvailable());
    d->tap(screen->resendButton());
    ASSERT_TRUE(waitForHud(QStringLiteral("发送成功")));
    d->tap(screen->resendButton());
    pause();
    EXPECT_EQ(standin->countOf("SendCode"), sent + 1);
    EXPECT_EQ(d->hudText(), "发送成功");
    d->advance(1000);
    EXPECT_FALSE(screen->resendButton()->isAvailable());
    EXPECT_EQ(screen->resendButton()->second(), 60);

    // Once the count has run out again, the button sends.
    d->advance(60000);
    d->tap(screen->resendButton());
    ASSERT_TRUE(waitForHud(QStringLiteral("发送成功")));
    EXPECT_EQ(standin->countOf("SendCode"), sent + 2);
}

// Another screen's toast in place of the progress display puts the step's button in reach again
// while its request is on its way: it sends nothing more (a second SMS would leave only its own
// code valid).
enum class Step { Send, Resend, Check, NewPassword };
using StepCase = OnceCase<Step>;

class RecoveryOnce : public RecoveryTest, public ::testing::WithParamInterface<StepCase> {
protected:
    // The screen in the state where the step's button sends.
    void open(Step step) {
        openRecovery();
        if (step == Step::Send) {
            fill("phoneNumberView", kPhone);
            return;
        }
        firstSend(kPhone);
        d->advance(1000);
        if (step == Step::Resend) d->advance(60000);
        if (step == Step::Check || step == Step::NewPassword)
            fill("sendCodeTextField", code(kPhone));
        if (step != Step::NewPassword) return;
        tap(QStringLiteral("下一步"));
        ASSERT_TRUE(topIs("ZTForgetNewPasswordController"));
        fill("passWordTextField", "654321");
    }
};

TEST_P(RecoveryOnce, ASecondTapWhileTheFirstIsOnItsWaySendsNothing) {
    open(GetParam().step);
    EXPECT_EQ(sentWithASecondTapOnItsWay(GetParam().send), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RecoveryOnce,
    ::testing::Values(StepCase{"Send", Step::Send, {"发送验证码", "SendCode", "确定"}},
                      StepCase{"Resend", Step::Resend, {"重新发送", "SendCode"}},
                      StepCase{"Check", Step::Check, {"下一步", "ValidateCode"}},
                      StepCase{"NewPassword", Step::NewPassword, {"提交", "ForgetPassword"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The field still takes typing during the second of "发送成功": the label shows the number the
// code went to, which the next steps send.
TEST_F(RecoveryTest, TheResendStateShowsTheNumberTheCodeWentTo) {
    ZTForgetPhoneController* screen = openRecovery();
    firstSend(kPhone);
    fill("phoneNumberView", "13900000002");
    d->advance(1000);
    ASSERT_TRUE(screen->isResendState());
    EXPECT_EQ(screen->phoneLable()->text(), kPhone);
}

TEST_F(RecoveryTest, TheSendStepRefusesABadNumberAndAFailedSendKeepsTheStoredNumber) {
    ZTForgetPhoneController* screen = openRecovery();
    fill("phoneNumberView", "12800000001");
    tap(QStringLiteral("发送验证码"));
    EXPECT_EQ(d->hudText(), "请保证输入的手机号码正确。");
    EXPECT_EQ(d->alert(), nullptr);

    fill("phoneNumberView", "13800000099");  // nobody's number
    tap(QStringLiteral("发送验证码"));
    ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
    ASSERT_TRUE(waitForAlert(QStringLiteral("该手机号尚未注册")));
    EXPECT_EQ(Constant::getLastValidPhoneNumber(), "13800000099");
    EXPECT_FALSE(screen->isResendState());
    d->tapAlertAction(QStringLiteral("确定"));

    // "取消" sends and stores nothing.
    fill("phoneNumberView", kPhone);
    tap(QStringLiteral("发送验证码"));
    const int sent = standin->countOf("SendCode");
    ASSERT_TRUE(d->tapAlertAction(QStringLiteral("取消")));
    d->waitFor([] { return false; }, 200);
    EXPECT_EQ(standin->countOf("SendCode"), sent);
    EXPECT_EQ(Constant::getLastValidPhoneNumber(), "13800000099");
}

TEST_F(RecoveryTest, OpenedAgainDuringTheCountItResumesWithTheStoredNumber) {
    openRecovery();
    firstSend(kPhone);
    d->advance(1000);
    d->advance(20000);  // 20 ticks: 40 seconds left
    EXPECT_EQ(platform::UserDefaults::standard()
                  .value(ZTValiCodeButton::kDefaultsKey)
                  .toMap()
                  .value("lastsecond")
                  .toLongLong(),
              40);
    tap(QStringLiteral("返回"));
    d->settle();
    EXPECT_EQ(d->navigationStackNames(), QStringList({"ZTLoginPhoneController"}));

    // The count runs on without its screen; 20 s later the screen resumes it at 20.
    d->advance(20000);
    ZTForgetPhoneController* again = openRecovery();
    ASSERT_TRUE(again->isResendState());
    EXPECT_EQ(again->phoneLable()->text(), kPhone);
    EXPECT_EQ(again->phoneNumberView()->text(), kPhone);
    EXPECT_FALSE(again->resendButton()->isAvailable());
    d->advance(1000);
    EXPECT_EQ(again->resendButton()->title(platform::Button::Disabled), "20S后重试");

    // Once the count has run out the resend sends to the label's number again, without storing
    // it anew, and counts from 60.
    d->advance(19000);
    ASSERT_TRUE(again->resendButton()->isAvailable());
    Constant::setLastValidPhoneNumber(QStringLiteral("13800000002"));
    d->tap(again->resendButton());
    ASSERT_TRUE(waitForHud(QStringLiteral("发送成功")));
    EXPECT_EQ(standin->requests("SendCode")
                  .last()
                  .toObject()["form"]
                  .toObject()["PhoneNumber"]
                  .toString(),
              kPhone);
    d->advance(1000);
    EXPECT_FALSE(again->resendButton()->isAvailable());
    EXPECT_EQ(again->resendButton()->second(), 60);
    EXPECT_EQ(Constant::getLastValidPhoneNumber(), "13800000002");

    // After the count: the send state.
    d->advance(61000);
    tap(QStringLiteral("返回"));
    d->settle();
    EXPECT_FALSE(openRecovery()->isResendState());
}

TEST_F(RecoveryTest, ACountWithoutAStoredNumberOpensTheSendState) {
    platform::UserDefaults::standard().setValue(
        ZTValiCodeButton::kDefaultsKey,
        QVariantMap{{"lastsecond", 30},
                    {"update", double(platform::Clock::current().now().toSecsSinceEpoch())}});
    ZTForgetPhoneController* screen = openRecovery();
    EXPECT_FALSE(screen->isResendState());
    EXPECT_TRUE(screen->phoneNumberView()->isVisible());
    EXPECT_TRUE(screen->fetchValidCodeButton()->isVisible());
}

TEST_F(RecoveryTest, ARefusedNewPasswordShowsTheAlertAndKeepsThePassword) {
    openRecovery();
    firstSend(kPhone);
    d->advance(1000);
    fill("sendCodeTextField", code(kPhone));
    tap(QStringLiteral("下一步"));
    ASSERT_TRUE(topIs("ZTForgetNewPasswordController"));

    fill("passWordTextField", "12345");
    tap(QStringLiteral("提交"));
    EXPECT_EQ(d->hudText(), "请输入6-8位密码");
    EXPECT_EQ(standin->countOf("ForgetPassword"), 0);

    standin->script("ForgetPassword", 500, R"({"Status": 9, "Msg": "服务器维护中"})");
    fill("passWordTextField", "654321");
    tap(QStringLiteral("提交"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("网络访问异常")));
    d->tapAlertAction(QStringLiteral("确定"));
    standin->script("ForgetPassword", 200, R"({"Status": 4, "Msg": "验证码已失效"})");
    tap(QStringLiteral("提交"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("验证码已失效")));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d->findByName("passWordTextField"))->text(), "654321");
    EXPECT_EQ(d->navigationStackNames().last(), "ZTForgetNewPasswordController");

    // "上一步" goes back to the first screen as it was.
    d->tapAlertAction(QStringLiteral("确定"));
    tap(QStringLiteral("上一步"));
    d->settle();
    auto* first = qobject_cast<ZTForgetPhoneController*>(nav->topViewController());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isResendState());
}

}  // namespace
}  // namespace zt::test
