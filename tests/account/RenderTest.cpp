// PNG renders of every account screen, under <build>/screens/, for a person to look at: the
// application's own window and navigation bar, phone-sized.
#include "account/ZTForgetFinishController.h"
#include "account/ZTForgetNewPasswordController.h"
#include "account/ZTForgetPhoneController.h"
#include "account/ZTLoginPhoneController.h"
#include "account/ZTLoginStudentNumberController.h"
#include "account/ZTModifyPasswordController.h"
#include "account/ZTModifyPhoneNumController.h"
#include "account/ZTSetUpPasswordController.h"
#include "account/ZTSignupFinishController.h"
#include "account/ZTSureModifyPhouneNumController.h"
#include "account/ZTVerificationCodeController.h"
#include "account/ZTVerificationPhoneNumController.h"
#include "account/ZTVerificationStudentController.h"
#include "core/Constant.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/account/AccountTestSupport.h"

#include <QFileInfo>
#include <QImage>

namespace zt::test {
namespace {

// Each render call adds one PNG to the run. The screen is put in the driver's window and settled,
// then written under a name that begins with "account_" and read back to check it.
class AccountRender : public AccountTest {
protected:
    // Shows the screen on top of a navigation stack (with a screen under it, so a pushed screen
    // shows its back button) and renders the window.
    void render(platform::ViewController* screen, const QString& name, bool pushed = true) {
        platform::NavigationController* nav = nullptr;
        // With pushed false the screen is the root of its stack and shows no back button. The
        // phone sign-in, sign-up step 1 and the sign-up finish page are rendered that way.
        if (pushed) {
            auto* under = new platform::ViewController();
            under->setTitle(QStringLiteral("上一页"));
            nav = d->showInNavigation(under);
            nav->pushViewController(screen, false);
        } else {
            nav = d->showInNavigation(screen);
        }
        d->settle();
        // renderWindow gives back the path of the file it wrote, and the QImage reads that path to
        // prove the file is a readable image.
        const QString path = d->renderWindow(QStringLiteral("account_") + name);
        const QImage image(path);
        EXPECT_FALSE(image.isNull()) << path.toStdString();
        // Every render is expected at 750 by 1334 pixels.
        EXPECT_EQ(image.size(), QSize(750, 1334)) << path.toStdString();
    }
};

TEST_F(AccountRender, EveryAccountScreen) {
    // The names are numbered in the order of the flows (sign-in, sign-up, recovery, then account
    // changes), so the files sort in that order.
    render(new ZTLoginPhoneController(), "01_login_phone", false);
    render(new ZTLoginStudentNumberController(), "02_login_student");
    render(new ZTVerificationPhoneNumController(), "03_signup_phone", false);
    auto* code = new ZTVerificationCodeController();
    code->setPhoneNum(QStringLiteral("13900000077"));
    render(code, "04_signup_code");
    // The clock moves on three seconds after step 2 is shown, and the same window is written
    // again. This second file is not read back or checked.
    d->advance(3000);  // the count shows in the button
    d->renderWindow(QStringLiteral("account_04b_signup_code_counting"));
    render(new ZTVerificationStudentController(), "05_signup_student");
    render(new ZTSetUpPasswordController(), "06_signup_password");
    render(new ZTSignupFinishController(), "07_signup_finish", false);

    auto* forget = new ZTForgetPhoneController();
    render(forget, "08_forget_phone_send");
    // Both values are stored before the second ZTForgetPhoneController is built, with the current
    // clock time as "update", so that screen is rendered with them. The first one at 08 was
    // rendered before they existed.
    Constant::setLastValidPhoneNumber(QStringLiteral("13800000001"));
    platform::UserDefaults::standard().setValue(
        QStringLiteral("PhoneValiCode"),
        QVariantMap{{"lastsecond", 42},
                    {"update", double(platform::Clock::current().now().toSecsSinceEpoch())}});
    render(new ZTForgetPhoneController(), "09_forget_phone_resend");
    render(new ZTForgetNewPasswordController(), "10_forget_new_password");
    render(new ZTForgetFinishController(), "11_forget_finish");

    render(new ZTModifyPasswordController(), "12_modify_password");
    render(new ZTModifyPhoneNumController(), "13_modify_phone");
    auto* sure = new ZTSureModifyPhouneNumController();
    sure->setPhoneNum(QStringLiteral("13912345678"));
    render(sure, "14_modify_phone_code");
}

// Renders step 1's confirm alert for a valid number and cancels it. A number beginning 12 then
// gets a toast from step 1 instead of an alert.
TEST_F(AccountRender, TheAlertsAndMessagesOfTheFlows) {
    openSignUp();
    fill("phoneTextField", "13900000077");
    tap(QStringLiteral("发送验证码"));
    d->renderWindow(QStringLiteral("account_20_signup_confirm_alert"));
    d->tapAlertAction(QStringLiteral("取消"));
    fill("phoneTextField", "12900000077");
    tap(QStringLiteral("发送验证码"));
    d->renderWindow(QStringLiteral("account_21_signup_toast"));
}

}  // namespace
}  // namespace zt::test
