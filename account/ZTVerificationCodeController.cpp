/*
 * Sign-up step 2. The view shows the number from step 1, a code field, a resend button and "下一步".
 * Loading the view starts the resend button's 60-second count. resendCode asks for a new code and
 * restarts the count. nextAction checks the typed code with the server and then pushes the student
 * check, passing it the number and the code. Both actions test the on-its-way mark before doing
 * anything.
 */
#include "account/ZTVerificationCodeController.h"

#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "account/ZTValiCodeButton.h"
#include "account/ZTVerificationStudentController.h"
#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiForgetPasswordService.h"
#include "core/api/ZTApiSignupService.h"
#include "core/ui/UIImageCommon.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/NavigationController.h"

ZTVerificationCodeController::ZTVerificationCodeController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTVerificationCodeController::viewDidLoad() {
    creatUI();
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    navigationItem()->setTitle(QStringLiteral("注册"));
    // A new step 2 always counts afresh: the code of step 1 has just been sent.
    resendCodeBtn_->startCountdown(60);
    account::onBackgroundTap(view(), this, [this]() { gestureAction(); });
}

void ZTVerificationCodeController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // The field is cleared on every appearance, so a code typed before is not left in it when the
    // student comes back from step 3.
    codeTextField_->clear();
}

void ZTVerificationCodeController::creatUI() {
    // The label takes phoneNum_ when the view loads, so setPhoneNum has to be called before that.
    auto* number = new platform::Label(phoneNum_, view());
    number->setObjectName(QStringLiteral("phoneNumLabel"));
    number->setFont(platform::systemFont(look::kCaptionFontPt));
    number->setTextColor(look::platformGrayColor());
    codeTextField_ = account::formField(QStringLiteral("请输入验证码"), view());
    codeTextField_->setObjectName(QStringLiteral("codeTextField"));
    account::useNumberPad(codeTextField_);

    // The button gets the same background images and title colour that
    // ZTValiCodeButton::sceneButton gives, plus a title of its own.
    resendCodeBtn_ = new ZTValiCodeButton(view());
    resendCodeBtn_->setObjectName(QStringLiteral("resendCodeBtn"));
    resendCodeBtn_->setTitle(QStringLiteral("发送验证码"));
    resendCodeBtn_->setBackgroundImage(
        UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_red")),
        platform::Button::Normal);
    resendCodeBtn_->setBackgroundImage(
        UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_disable")),
        platform::Button::Disabled);
    resendCodeBtn_->setTitleColor(Qt::white, platform::Button::Normal);
    connect(resendCodeBtn_, &QAbstractButton::clicked, this, [this]() { resendCode(); });

    auto* next = new ZTBlueButton(view());
    next->setTitle(QStringLiteral("下一步"));
    connect(next, &QAbstractButton::clicked, this, [this]() { nextAction(); });

    platform::Column column(view(), account::kSignUpForm);
    account::addStepHead(
        column, account::plainStepTitle(QStringLiteral("请输入手机号码"), view()),
        account::plainStepHint(QStringLiteral("我们已经向您的手机发送了一条短信验证码"), view()),
        QStringLiteral("phone"));
    column.gap(account::kStepGapPt)
        .centred(number)
        .gap(account::kStepGapPt)
        .row(codeTextField_)
        .gap(account::kStepGapPt)
        .row(resendCodeBtn_)
        .gap(account::kStepGapPt)
        .row(next)
        .end();
}

void ZTVerificationCodeController::gestureAction() {
    account::endEditing(view());
}

void ZTVerificationCodeController::resendCode() {
    // No resend is sent while another request of this screen is marked as on its way.
    if (account::onItsWay(this)) return;
    ZTHub::progress(this, QStringLiteral("发送消息中"));
    const auto request = ZTApiSignupService::apiRegisterCodeSignalWithPhone(phoneNum_);
    account::markOnItsWay(this, request);
    request.subscribe(
        this,
        // Whatever the server answered, a code may be on its way: count again.
        [this](const std::shared_ptr<ZTBaseResponseModel>&) {
            ZTHub::dismiss(this);
            resendCodeBtn_->startCountdown(60);
        },
        [this](const platform::Error& error) {
            // On failure no new count starts, so the button stays available for another try.
            ZTHub::dismiss(this);
            ZTHub::toast(error.localizedDescription());
        });
}

void ZTVerificationCodeController::nextAction() {
    if (account::onItsWay(this)) return;
    account::endEditing(view());
    const QString code = codeTextField_->text();
    // A code that the validation service refuses stops here, before any request is sent.
    if (!ZTValidationService::validRegisterCode(code)) {
        ZTHub::toast(QStringLiteral("请输入正确的验证码"));
        return;
    }
    ZTHub::progress(this, QStringLiteral("请稍等"));
    // The code is checked through the forget-password service's number-and-code check. Step 3 is
    // pushed only when that step succeeds.
    account::runStep(this, ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(phoneNum_, code),
                     [this, code]() {
                         // Step 3 receives both the code and the number, so that they can be
                         // carried on to the registration form.
                         auto* next = new ZTVerificationStudentController();
                         next->setCode(code);
                         next->setPhoneNum(phoneNum_);
                         push(next, true);
                     });
}
