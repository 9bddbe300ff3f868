// Change of password and of phone number by a signed-in student, against the stand-in.
#include <QJsonObject>
#include <QLineEdit>
#include <functional>

#include "account/ZTModifyPasswordController.h"
#include "account/ZTModifyPhoneNumController.h"
#include "account/ZTSureModifyPhouneNumController.h"
#include "app/ZTIndexController.h"
#include "app/ZTRootViewController.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/api/ZTApiLoginService.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTContext.h"
#include "core/ui/ZTHub.h"
#include "me/ZTSetUpController.h"
#include "platform/net/DataTask.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/Accounts.h"

namespace zt::test {
namespace {

// A signed-in run: the tabs, with the change screens pushed onto the Me tab's stack as its
// settings list pushes them.
class ChangeTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        signInFromIndex(StandIn::kSamplePhone, QStringLiteral("123456"));
        auto* tabs = rootAs<ZTRootViewController>();
        ASSERT_NE(tabs, nullptr);
        tabs->setSelectedIndex(3);
        d->settle();
        nav = qobject_cast<platform::NavigationController*>(tabs->viewControllers().value(3));
        ASSERT_NE(nav, nullptr);
        root = nav->viewControllers().value(0);
        ASSERT_TRUE(ZTSQLitManager::sharemanager().saveJson("{}", "T_UserInfo", 0, "userInfo"));
        ASSERT_TRUE(sessionCached());
    }
    void push(platform::ViewController* vc) {
        nav->pushViewController(vc, false);
        d->settle();
    }
    QLineEdit* field(const char* name) { return qobject_cast<QLineEdit*>(d->findByName(name)); }
    // Whether the cache still holds the signed-in context and the profile an offline start
    // would reopen (the sign-in wrote the first; the profile screen writes the second).
    static bool sessionCached() {
        return !cachedLauncherRow().isEmpty() &&
               ZTSQLitManager::sharemanager().readJson("T_UserInfo", 0, "userInfo");
    }
    static bool nothingOfTheSessionCached() {
        return cachedLauncherRow().isEmpty() &&
               !ZTSQLitManager::sharemanager().readJson("T_UserInfo", 0, "userInfo");
    }
    // Opens the password screen and changes 123456 to 654321, up to the service's answer.
    void changePassword() {
        push(new ZTModifyPasswordController());
        fill("oldPasswordTextF", "123456");
        fill("newPasswordTextF", "654321");
        tap(QStringLiteral("提交"));
        confirm(QStringLiteral("确认修改密码"));
    }
    // Step 1 of the phone number sends a code to 13912345678: step 2 in sight with the code in its
    // field.
    void openCodeStep() {
        push(new ZTModifyPhoneNumController());
        fill("scanfTextF", "13912345678");
        tap(QStringLiteral("下一步"));
        confirm(QStringLiteral("确认手机号码"));
        ASSERT_TRUE(d->waitFor([&] { return nav->viewControllers().size() == 3; }));
        fill("codeTextF", code("13912345678"));
    }
    // `send` sends `op`, held at the stand-in; the student leaves the screen before the reply,
    // `meanwhile` runs, then the reply comes, and two seconds pass.
    void leaveWhileOnItsWay(const char* op, const std::function<void()>& send,
                            const std::function<void()>& meanwhile = {}) {
        standin->hold(op);
        send();
        ASSERT_TRUE(d->waitFor([&] { return standin->countOf(op) == 1; }));
        nav->popViewController(false);
        d->settle();
        if (meanwhile) meanwhile();
        standin->release(op);
        ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
        d->settle();
        d->advance(2000);
        pause();
    }
    // The student signs out through the settings list and 阿杰 signs in on the welcome screen:
    // the tabs are new, the Me tab's stack with them.
    void signOutAndAnotherStudentIn() {
        push(new ZTSetUpController());
        tap(QStringLiteral("退出登录"));
        ASSERT_TRUE(waitForAlert(QStringLiteral("是否退出登录")));
        ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
        ASSERT_TRUE(waitForHud(QStringLiteral("退出成功")));
        d->advance(1000);
        ASSERT_TRUE(waitForRoot<ZTIndexController>());
        nav = nullptr;
        signInFromIndex(QStringLiteral("13900001001"), QStringLiteral("123456"));
        ASSERT_NE(Constant::globalAccount(), nullptr);
        ASSERT_EQ(Constant::globalAccount()->accountID, "10003");
    }
    void confirm(const QString& title) {
        ASSERT_NE(d->alert(), nullptr);
        EXPECT_EQ(d->alert()->title(), title);
        EXPECT_EQ(d->alert()->actionTitles(), QStringList({"取消", "确认"}));
        ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确认")));
    }

    platform::ViewController* root = nullptr;
    platform::NavigationController* nav = nullptr;
};

TEST_F(ChangeTest, ANewPasswordStartsANewSession) {
    const QString oldSession = Constant::sessionID();
    push(new ZTModifyPasswordController());
    fill("oldPasswordTextF", "123456");
    fill("newPasswordTextF", "654321");
    tap(QStringLiteral("提交"));
    ASSERT_NE(d->alert(), nullptr);
    EXPECT_EQ(d->alert()->message(), "修改密码后，您只能通过新的密码进行登录。");
    standin->hold("UpdatePassword");
    confirm(QStringLiteral("确认修改密码"));
    EXPECT_EQ(d->hudText(), "请稍等...");
    standin->release("UpdatePassword");
    ASSERT_TRUE(waitForHud(QStringLiteral("修改成功")));
    // The message lets touches through: the change accepted, "提交" asks for nothing more.
    tap(QStringLiteral("提交"));
    EXPECT_FALSE(d->tapAlertAction(QStringLiteral("确认")));
    const QJsonObject form =
        standin->requests("UpdatePassword").last().toObject()["form"].toObject();
    EXPECT_EQ(form["OidPasswordX"].toString(), ZTCommonUtil::md5HexDigest("123456"));
    EXPECT_EQ(form["NewPasswordX"].toString(), ZTCommonUtil::md5HexDigest("654321"));
    EXPECT_EQ(standin->countOf("Init"), 1);

    d->advance(1000);
    ASSERT_TRUE(d->waitFor([&] { return Constant::sessionID() != oldSession; }));
    EXPECT_EQ(standin->countOf("Init"), 2);
    ASSERT_NE(Constant::getGlobalContext(), nullptr);
    EXPECT_EQ(Constant::getGlobalContext()->sessionID, Constant::sessionID());
    EXPECT_FALSE(Constant::getGlobalContext()->logon);
    EXPECT_TRUE(waitForRoot<ZTIndexController>());
    EXPECT_EQ(standin->countOf("UpdatePassword"), 1);
    // The account of the run is left as it was; the cached session is gone as after a sign-out.
    EXPECT_NE(Constant::globalAccount(), nullptr);
    EXPECT_TRUE(nothingOfTheSessionCached());
}

TEST_F(ChangeTest, AFailedPasswordRequestShowsTheFixedTextAndEmptiesTheFieldsASecondLater) {
    standin->script("UpdatePassword", 500, R"({"Status": 9, "Msg": "服务器维护中"})");
    changePassword();
    ASSERT_TRUE(waitForHud(QStringLiteral("网络访问失败。")));
    d->advance(999);
    EXPECT_EQ(field("newPasswordTextF")->text(), "654321");
    d->advance(1);
    EXPECT_EQ(field("oldPasswordTextF")->text(), "");
    EXPECT_EQ(field("newPasswordTextF")->text(), "");
    EXPECT_TRUE(sessionCached());
}

// "提交" again within the second after a failure, confirmed once the fields have been emptied under
// the alert: the passwords that were checked and confirmed go out.
TEST_F(ChangeTest, ASubmitRightAfterAFailureSendsThePasswordsTyped) {
    standin->script("UpdatePassword", 500, R"({"Status": 9, "Msg": "服务器维护中"})");
    changePassword();
    ASSERT_TRUE(waitForHud(QStringLiteral("网络访问失败。")));
    d->advance(500);
    tap(QStringLiteral("提交"));
    ASSERT_NE(d->alert(), nullptr);
    d->advance(500);
    EXPECT_EQ(field("newPasswordTextF")->text(), "");
    confirm(QStringLiteral("确认修改密码"));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdatePassword") == 2; }));
    EXPECT_EQ(lastForm("UpdatePassword")["OidPasswordX"].toString(),
              ZTCommonUtil::md5HexDigest("123456"));
    EXPECT_EQ(lastForm("UpdatePassword")["NewPasswordX"].toString(),
              ZTCommonUtil::md5HexDigest("654321"));
    EXPECT_TRUE(waitForHud(QStringLiteral("修改成功")));
}

TEST_F(ChangeTest, ARefusalShowsItsMessageAndKeepsTheFields) {
    push(new ZTModifyPasswordController());
    fill("oldPasswordTextF", "000000");  // not the password
    fill("newPasswordTextF", "654321");
    tap(QStringLiteral("提交"));
    confirm(QStringLiteral("确认修改密码"));
    ASSERT_TRUE(waitForHud(QStringLiteral("原密码错误")));
    d->advance(2000);
    EXPECT_EQ(field("oldPasswordTextF")->text(), "000000");
    EXPECT_EQ(field("newPasswordTextF")->text(), "654321");
    EXPECT_EQ(standin->countOf("Init"), 1);
    EXPECT_TRUE(sessionCached());
}

TEST_F(ChangeTest, OnlyTheNewPasswordIsCheckedAndAnUnreadableReplyCountsAsDone) {
    push(new ZTModifyPasswordController());
    fill("newPasswordTextF", "12345");
    tap(QStringLiteral("提交"));
    EXPECT_EQ(d->hudText(), "请输入6-8位密码");
    EXPECT_EQ(d->alert(), nullptr);

    // An empty old password goes out as the MD5 text of the empty text.
    standin->script("UpdatePassword", 200, "done", 0);
    fill("newPasswordTextF", "12345678");
    tap(QStringLiteral("提交"));
    confirm(QStringLiteral("确认修改密码"));
    ASSERT_TRUE(waitForHud(QStringLiteral("修改成功")));
    EXPECT_EQ(standin->requests("UpdatePassword")
                  .last()
                  .toObject()["form"]
                  .toObject()["OidPasswordX"]
                  .toString(),
              ZTCommonUtil::md5HexDigest(""));
    d->advance(1000);
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Init") == 2; }));
    EXPECT_TRUE(waitForRoot<ZTIndexController>());
}

TEST_F(ChangeTest, LeavingDuringTheSuccessDisplayStartsNoInit) {
    changePassword();
    ASSERT_TRUE(waitForHud(QStringLiteral("修改成功")));
    nav->popViewController(false);
    d->settle();
    d->advance(1000);
    d->waitFor([] { return false; }, 300);
    EXPECT_EQ(standin->countOf("Init"), 1);
    EXPECT_NE(rootAs<ZTRootViewController>(), nullptr);
    // The password is changed all the same: the old session is not kept for an offline start.
    EXPECT_TRUE(nothingOfTheSessionCached());
}

// Once Init has gone out the old session is over: the new one is stored and the welcome screen
// set up even when the student leaves the screen before the reply.
TEST_F(ChangeTest, LeavingWhileTheNewSessionIsFetchedStillStoresItAndShowsTheWelcome) {
    const QString oldSession = Constant::sessionID();
    changePassword();
    ASSERT_TRUE(waitForHud(QStringLiteral("修改成功")));
    standin->hold("Init");
    d->advance(1000);
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Init") == 2; }));
    // No progress display while Init runs: "提交" still takes taps, and asks for nothing.
    tap(QStringLiteral("提交"));
    EXPECT_FALSE(d->tapAlertAction(QStringLiteral("确认")));

    nav->popViewController(false);
    d->settle();
    standin->release("Init");
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    EXPECT_NE(Constant::sessionID(), oldSession);
    ASSERT_NE(Constant::getGlobalContext(), nullptr);
    EXPECT_EQ(Constant::getGlobalContext()->sessionID, Constant::sessionID());
    EXPECT_EQ(standin->countOf("UpdatePassword"), 1);
}

// The server ends the old session as it accepts the change: leaving the screen before its reply
// ends as leaving during the success display does.
TEST_F(ChangeTest, LeavingWhileTheChangeIsOnItsWayStillForgetsTheOldSession) {
    leaveWhileOnItsWay("UpdatePassword", [&] { changePassword(); });
    EXPECT_TRUE(nothingOfTheSessionCached());
    EXPECT_EQ(standin->countOf("Init"), 1);
    EXPECT_NE(rootAs<ZTRootViewController>(), nullptr);
}

// The change was accepted, but its reply came only after the student had signed out and somebody
// else in: the session it ended was forgotten with the sign-out, the new student's stays cached.
TEST_F(ChangeTest, AChangeAcceptedBeforeAnotherStudentSignedInLeavesTheirSessionCached) {
    standin->hold("UpdatePassword", 200, R"({"Status": 0, "Msg": "修改成功"})");
    changePassword();
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdatePassword") == 1; }));
    nav->popViewController(false);
    d->settle();
    signOutAndAnotherStudentIn();
    ASSERT_FALSE(cachedLauncherRow().isEmpty());

    standin->release("UpdatePassword");
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
    d->settle();
    d->advance(2000);
    pause();
    EXPECT_FALSE(cachedLauncherRow().isEmpty());
    EXPECT_NE(rootAs<ZTRootViewController>(), nullptr);
}

// The new session after a changed password came only after the student had signed out and
// somebody else in: the new student keeps their session and their tabs.
TEST_F(ChangeTest, ANewSessionFetchedBeforeAnotherStudentSignedInLeavesTheirSessionAlone) {
    changePassword();
    ASSERT_TRUE(waitForHud(QStringLiteral("修改成功")));
    standin->hold("Init");
    d->advance(1000);
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Init") == 2; }));
    nav->popViewController(false);
    d->settle();
    signOutAndAnotherStudentIn();
    const QString theirs = Constant::sessionID();
    const auto context = Constant::getGlobalContext();

    standin->release("Init");
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
    d->settle();
    d->advance(2000);
    pause();
    EXPECT_EQ(Constant::sessionID(), theirs);
    EXPECT_EQ(Constant::getGlobalContext(), context);
    EXPECT_NE(rootAs<ZTRootViewController>(), nullptr);
    EXPECT_FALSE(cachedLauncherRow().isEmpty());
}

TEST_F(ChangeTest, AScreenClosedWhileItsFormPostIsPendingHearsNothing) {
    standin->hold("UpdatePassword", 500, R"({"Status": 9, "Msg": "x"})");
    changePassword();
    nav->popViewController(false);
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdatePassword") == 1; }));
    // The failure comes back only now, and is handled (or dropped) before time moves on.
    standin->release("UpdatePassword");
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }, 20000));
    d->settle();
    d->advance(2000);
    // Neither the failure text nor the emptying a second later: the screen is gone.
    EXPECT_NE(d->hudText(), "网络访问失败。");
    EXPECT_EQ(d->hudText(), "请稍等...");
}

TEST_F(ChangeTest, ANewPhoneNumberIsBoundAndShownMasked) {
    push(new ZTModifyPhoneNumController());
    fill("scanfTextF", "13912345678");
    tap(QStringLiteral("下一步"));
    ASSERT_NE(d->alert(), nullptr);
    EXPECT_EQ(d->alert()->message(), "我们将发送验证码短信到这个号码\n13912345678");
    standin->hold("SendCode");
    confirm(QStringLiteral("确认手机号码"));
    EXPECT_EQ(d->hudText(), "正在发送信息到服务器...");
    standin->release("SendCode");
    ASSERT_TRUE(d->waitFor([&] { return nav->viewControllers().size() == 3; }));
    EXPECT_EQ(standin->requests("SendCode").last().toObject()["form"].toObject()["Type"].toString(),
              "0");
    EXPECT_EQ(field("phoneTextF")->text(), "13912345678");

    fill("codeTextF", "12345");
    tap(QStringLiteral("提交"));
    EXPECT_EQ(d->hudText(), "请保证输入的验证码是六位数字。");
    EXPECT_EQ(d->alert(), nullptr);

    fill("codeTextF", code("13912345678"));
    tap(QStringLiteral("提交"));
    ASSERT_NE(d->alert(), nullptr);
    EXPECT_EQ(d->alert()->message(), "捆绑手机后，您只能通过新的手机号码进行登录。");
    standin->hold("ChangePhoneNumber");
    confirm(QStringLiteral("确认绑定手机"));
    EXPECT_EQ(d->hudText(), "请稍等...");
    standin->release("ChangePhoneNumber");
    ASSERT_TRUE(waitForHud(QStringLiteral("修改成功")));
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, "1391*****78");
    EXPECT_EQ(nav->viewControllers().size(), 3);
    // The message lets touches through: the number bound, "提交" asks for nothing more.
    tap(QStringLiteral("提交"));
    EXPECT_FALSE(d->tapAlertAction(QStringLiteral("确认")));
    d->advance(1000);
    d->settle();
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(standin->countOf("ChangePhoneNumber"), 1);

    // The service binds the new number: it signs in with it.
    std::shared_ptr<ZTAccount> again;
    ZTApiLoginService::apiLoginSignalWithIdentity("13912345678",
                                                  ZTCommonUtil::md5HexDigest("123456"), 0)
        .subscribe([&](const std::shared_ptr<ZTAccount>& a) { again = a; });
    ASSERT_TRUE(d->waitFor([&] { return again != nullptr; }));
    EXPECT_EQ(again->status, 0);
}

// Another screen's toast in place of the progress display lets the field take typing while the
// code is on its way: step 2 binds the number the code went to.
TEST_F(ChangeTest, StepTwoGetsTheNumberTheCodeWentTo) {
    push(new ZTModifyPhoneNumController());
    fill("scanfTextF", "13912345678");
    standin->hold("SendCode");
    tap(QStringLiteral("下一步"));
    confirm(QStringLiteral("确认手机号码"));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("SendCode") == 1; }));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    fill("scanfTextF", "13900000002");
    standin->release("SendCode");
    ASSERT_TRUE(d->waitFor([&] { return nav->viewControllers().size() == 3; }));
    EXPECT_EQ(field("phoneTextF")->text(), "13912345678");
}

// The service binds the number as it accepts the change: the account of the run shows it also
// when the student has left step 2 before the reply.
TEST_F(ChangeTest, LeavingStepTwoWhileTheChangeIsOnItsWayStillShowsTheNewNumber) {
    openCodeStep();
    leaveWhileOnItsWay("ChangePhoneNumber", [&] {
        tap(QStringLiteral("提交"));
        confirm(QStringLiteral("确认绑定手机"));
    });
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, "1391*****78");
    EXPECT_EQ(nav->viewControllers().size(), 2) << "the way back to the root is the screen's";
}

// The student signed out and somebody else in before the reply: the new student's account keeps
// their own number.
TEST_F(ChangeTest, ANumberBoundAfterAnotherStudentSignedInLeavesTheirAccountAlone) {
    openCodeStep();
    const QString theirs = Constant::globalAccount()->mobilePhone;
    leaveWhileOnItsWay(
        "ChangePhoneNumber",
        [&] {
            tap(QStringLiteral("提交"));
            confirm(QStringLiteral("确认绑定手机"));
        },
        [] { anotherStudentSignedIn(); });
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, theirs);
}

TEST_F(ChangeTest, ThePhoneStepsRefuseBadInputAndShowTheirFixedFailureTexts) {
    push(new ZTModifyPhoneNumController());
    fill("scanfTextF", "12912345678");
    tap(QStringLiteral("下一步"));
    EXPECT_EQ(d->hudText(), "请输入正确的手机号码");
    EXPECT_EQ(d->alert(), nullptr);

    standin->script("SendCode", 502, R"({"Status": 9, "Msg": "网关错误"})");
    fill("scanfTextF", "13912345678");
    tap(QStringLiteral("下一步"));
    confirm(QStringLiteral("确认手机号码"));
    ASSERT_TRUE(waitForHud(QStringLiteral("网络访问失败。")));
    EXPECT_EQ(nav->viewControllers().size(), 2);

    // A refusal shows the server's message.
    fill("scanfTextF", StandIn::kSamplePhone);
    tap(QStringLiteral("下一步"));
    confirm(QStringLiteral("确认手机号码"));
    ASSERT_TRUE(waitForHud(QStringLiteral("该手机号已注册")));
    EXPECT_EQ(nav->viewControllers().size(), 2);

    // Step 2: an HTTP error shows the fixed text, never the server's message.
    auto* step2 = new ZTSureModifyPhouneNumController();
    step2->setPhoneNum(QStringLiteral("13912345678"));
    push(step2);
    standin->script("ChangePhoneNumber", 500, R"({"Status": 9, "Msg": "服务器维护中"})");
    fill("codeTextF", "123456");
    tap(QStringLiteral("提交"));
    confirm(QStringLiteral("确认绑定手机"));
    ASSERT_TRUE(waitForHud(QStringLiteral("网络访问失败，请访问你的网络。")));
    EXPECT_EQ(field("codeTextF")->text(), "123456");
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, StandIn::kSamplePhone);

    // A wrong code: the server's message.
    tap(QStringLiteral("提交"));
    confirm(QStringLiteral("确认绑定手机"));
    ASSERT_TRUE(waitForHud(QStringLiteral("验证码错误")));
    EXPECT_EQ(nav->topViewController(), step2);
}

// Another screen's toast (the feed's failed refresh, say) takes the place of the progress display
// while a change is on its way: "提交" or "下一步" is in reach again, and asks for nothing.
enum class Change { Password, PhoneNumber, PhoneCode };
using ChangeCase = OnceCase<Change>;

class ChangeOnce : public ChangeTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // The change's screen in sight, filled so that it may be sent.
    void open(Change change) {
        if (change == Change::Password) {
            push(new ZTModifyPasswordController());
            fill("oldPasswordTextF", "123456");
            fill("newPasswordTextF", "654321");
            return;
        }
        if (change == Change::PhoneCode) {
            openCodeStep();
            return;
        }
        push(new ZTModifyPhoneNumController());
        fill("scanfTextF", "13912345678");
    }
};

TEST_P(ChangeOnce, ASecondTapWhileTheFirstIsOnItsWaySendsNothing) {
    open(GetParam().step);
    EXPECT_EQ(sentWithASecondTapOnItsWay(GetParam().send), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeOnce,
    ::testing::Values(
        ChangeCase{"Password", Change::Password, {"提交", "UpdatePassword", "确认"}},
        ChangeCase{"PhoneNumber", Change::PhoneNumber, {"下一步", "SendCode", "确认"}},
        ChangeCase{"PhoneCode", Change::PhoneCode, {"提交", "ChangePhoneNumber", "确认"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhoneNumberMask, KeepsTheFirstFourAndTheLastTwoDigits) {
    EXPECT_EQ(ZTSureModifyPhouneNumController::maskedPhoneNumber("13912345678"), "1391*****78");
    EXPECT_EQ(ZTSureModifyPhouneNumController::maskedPhoneNumber("1234567"), "*****67");
}

}  // namespace
}  // namespace zt::test
