/*
 * Second password-recovery screen: it takes the phone number and SMS code set by the screen before
 * it, checks the new password locally, and sends the number, the code and the MD5 hex digest of
 * the password to the identity check. The request is marked on its way, so further taps on submit
 * do nothing until it ends. What passes the response check pushes the finish screen through
 * performSegueWithIdentifier, and a failure shows an alert. shouldPerformSegueWithIdentifier
 * always refuses, so the explicit call is the only way forward.
 */
#include "account/ZTForgetNewPasswordController.h"

#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTForgetFinishController.h"
#include "account/ZTInputTextField.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiForgetPasswordService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTAlertController.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/NavigationController.h"

namespace {
// The only identifier performSegueWithIdentifier acts on.
const QString kLoginNowSegue = QStringLiteral("login_now_phone");
// The hint above the field is one short line.
constexpr int kHintHeightPt = 20;
}  // namespace

ZTForgetNewPasswordController::ZTForgetNewPasswordController(QObject* parent)
    : platform::ViewController(parent) {}

// The scene: a hint, the password field and the submit button.
void ZTForgetNewPasswordController::loadView() {
    auto* view = new QWidget();
    auto* hint = new platform::Label(QStringLiteral("请设置新的登录密码（6-8位）"), view);
    hint->setFont(platform::systemFont(look::kBodyFontPt));
    hint->setTextColor(Constant::lightBlackColor());
    // Password echo hides the typed characters.
    passWordTextField_ = account::formField(QStringLiteral("请输入新密码"), view);
    passWordTextField_->setObjectName(QStringLiteral("passWordTextField"));
    passWordTextField_->setEchoMode(QLineEdit::Password);
    auto* submit = new ZTBlueButton(view);
    submit->setTitle(QStringLiteral("提交"));
    connect(submit, &QAbstractButton::clicked, this, [this]() { submitBtn(); });

    platform::Column(view, account::kSignInForm)
        .gap(account::kTopGapPt)
        .row(hint, kHintHeightPt)
        .gap(account::kStepGapPt)
        .row(passWordTextField_)
        .gap(account::kButtonGapPt)
        .row(submit)
        .end();
    setView(view);
}

void ZTForgetNewPasswordController::viewDidLoad() {
    setTitle(QStringLiteral("通过手机找回密码"));
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("上一步"), this, [this]() { leftNavigationBtn(); }));
}

void ZTForgetNewPasswordController::leftNavigationBtn() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void ZTForgetNewPasswordController::submitBtn() {
    // A request still on its way makes the tap do nothing.
    if (account::onItsWay(this)) return;
    passWordTextField_->clearFocus();
    const QString password = passWordTextField_->text();
    // A password that fails the local check never reaches the service; only a toast appears.
    if (!ZTValidationService::validPassword(password)) {
        ZTHub::toast(ZTValidationService::validPasswordToast());
        return;
    }
    ZTHub::progress(this, QStringLiteral("验证中..."));
    // The password goes out only as its MD5 hex digest; the number and code come from the setters
    // called before this screen was pushed.
    const auto request = ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(
        phoneNumberStr_, verificationStr_, ZTCommonUtil::md5HexDigest(password));
    account::markOnItsWay(this, request);
    // The reply passes through ZTResponseSignal::responseModelSignal before the handlers below, so
    // only what it lets through as success moves on to the finish screen.
    request
        .flattenMap([](const std::shared_ptr<ZTBaseResponseModel>& reply) {
            return ZTResponseSignal::responseModelSignal(reply);
        })
        .subscribe(
            this,
            [this](const std::shared_ptr<ZTBaseResponseModel>&) {
                ZTHub::dismiss(this);
                performSegueWithIdentifier(kLoginNowSegue);
            },
            [this](const platform::Error& error) {
                // Failures close the HUD and show an alert rather than a toast, leaving the screen
                // in place for another try.
                ZTHub::dismiss(this);
                presentViewController(ZTAlertController::errorMessage(error.localizedDescription()),
                                      true);
            });
}

bool ZTForgetNewPasswordController::shouldPerformSegueWithIdentifier(
    const QString& identifier) const {
    Q_UNUSED(identifier);
    // Always false, so nothing moves on by itself; the screen pushes the next one from submitBtn.
    return false;
}

void ZTForgetNewPasswordController::performSegueWithIdentifier(const QString& identifier) {
    // Any other identifier is ignored.
    if (identifier != kLoginNowSegue) return;
    push(new ZTForgetFinishController(), true);
}
