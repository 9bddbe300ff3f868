/*
 * Sign-up step 1, the first screen of the flow. The student types a phone number, and "发送验证码"
 * validates it and asks in an alert whether it is right. Confirming runs sendCode, which asks the
 * service to send a code by SMS. When that step succeeds, sendCode pushes step 2 with the number.
 * The left bar item "返回" closes the flow through dismissController.
 */
#include "account/ZTVerificationPhoneNumController.h"

#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "account/ZTVerificationCodeController.h"
#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiSignupService.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationController.h"

namespace {

// The number field stands a little further from the picture than the other rows.
constexpr int kFieldAfterPictureGapPt = 30;

}  // namespace

ZTVerificationPhoneNumController::ZTVerificationPhoneNumController(QObject* parent)
    : ZTBaseController(parent) {}

void ZTVerificationPhoneNumController::viewDidLoad() {
    creatUI();
    navigationItem()->setTitle(QStringLiteral("注册"));
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this]() { dismissController(); }));
    account::onBackgroundTap(view(), this, [this]() { gestureAction(); });
}

void ZTVerificationPhoneNumController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // On every appearance the field is emptied and the status bar is shown, whatever an earlier
    // screen set it to.
    phoneTextField_->clear();
    platform::Application::shared().setStatusBarHidden(false);
}

void ZTVerificationPhoneNumController::creatUI() {
    phoneTextField_ = account::formField(QStringLiteral("输入手机号码"), view());
    phoneTextField_->setObjectName(QStringLiteral("phoneTextField"));
    account::useNumberPad(phoneTextField_);
    auto* send = new ZTBlueButton(view());
    send->setTitle(QStringLiteral("发送验证码"));
    connect(send, &QAbstractButton::clicked, this, [this]() { nextAction(); });

    platform::Column column(view(), account::kSignUpForm);
    account::addStepHead(column, account::plainStepTitle(QStringLiteral("请输入手机号码"), view()),
                         account::plainStepHint(QStringLiteral("手机号将作为您的登录凭据"), view()),
                         QStringLiteral("phone"));
    column.gap(kFieldAfterPictureGapPt)
        .row(phoneTextField_)
        .gap(account::kStepGapPt)
        .row(send)
        .end();
}

void ZTVerificationPhoneNumController::gestureAction() {
    account::endEditing(view());
}

void ZTVerificationPhoneNumController::nextAction() {
    // Nothing happens while a request of this screen is still marked as on its way.
    if (account::onItsWay(this)) return;
    account::endEditing(view());
    // An invalid number stops here with a toast, before the alert is shown.
    if (!ZTValidationService::validPhone(phoneTextField_->text())) {
        ZTHub::toast(QStringLiteral("请输入正确的手机号"));
        return;
    }
    // The alert echoes the typed number so that the student can check it before an SMS is sent.
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QStringLiteral("请确定输入的是正确的手机号码"),
        QStringLiteral("您输入的手机号码是\"%1\",我们将把验证码以短信的形式发送至该手机")
            .arg(phoneTextField_->text()));
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    // Only "确定" sends the code; "取消" just closes the alert.
    alert->addAction(QStringLiteral("确定"), platform::AlertAction::Style::Default, this,
                     [this]() { sendCode(); });
    presentViewController(alert, true);
}

void ZTVerificationPhoneNumController::sendCode() {
    ZTHub::progress(this, QStringLiteral("发送消息中"));
    // The number is read again at confirmation and captured by value for the push, so step 2 gets
    // the same number that the code was requested for.
    const QString phone = phoneTextField_->text();
    account::runStep(this, ZTApiSignupService::apiRegisterCodeSignalWithPhone(phone),
                     [this, phone]() {
                         // Step 2 starts its 60-second resend count when its view loads, in step
                         // with the code requested here.
                         auto* next = new ZTVerificationCodeController();
                         next->setPhoneNum(phone);
                         push(next, true);
                     });
}
