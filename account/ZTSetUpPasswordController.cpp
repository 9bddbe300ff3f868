/*
 * Sign-up's password step. viewDidLoad builds a column with the step head, a password field and a
 * "下一步" button, and the button runs nextButtonClick. That method checks the password and sends the
 * registration form, which holds the password and the phone number, code, student number and
 * ID-card tail set through the setters. When the server accepts, it presents the welcome page. The
 * on-its-way mark taken before the request makes further presses do nothing while the request is
 * pending. The progress hub shown before the request is dismissed in both the reply branch and the
 * error branch.
 */
#include "account/ZTSetUpPasswordController.h"

#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "account/ZTSignupFinishController.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiSignupService.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTSubTitleLabel.h"
#include "core/ui/ZTTitleLabel.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/screens/NavigationController.h"

ZTSetUpPasswordController::ZTSetUpPasswordController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTSetUpPasswordController::viewDidLoad() {
    creatUI();
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    account::onBackgroundTap(view(), this, [this]() { gestureAction(); });
}

void ZTSetUpPasswordController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // This runs on every appearance, so a password typed before is gone when the student comes
    // back to this step.
    passwordTextField_->clear();
}

void ZTSetUpPasswordController::creatUI() {
    navigationItem()->setTitle(QStringLiteral("注册"));
    titleView_ = new ZTTitleLabel(view());
    titleView_->setText(QStringLiteral("设置密码"));
    subTileView_ = new ZTSubTitleLabel(view());
    subTileView_->setText(QStringLiteral("最后一步,您需要设置一个6-8位的密码"));
    passwordTextField_ = account::formField(QStringLiteral("输入密码"), view());
    passwordTextField_->setObjectName(QStringLiteral("passwordTextField"));
    passwordTextField_->setEchoMode(QLineEdit::Password);
    nextButton_ = new ZTBlueButton(view());
    nextButton_->setTitle(QStringLiteral("下一步"));
    connect(nextButton_, &QAbstractButton::clicked, this, [this]() { nextButtonClick(); });

    platform::Column column(view(), account::kSignUpForm);
    bannerImageView_ = account::addStepHead(column, titleView_, subTileView_,
                                            QStringLiteral("password"), account::kLastStepsHead);
    column.gap(account::kFieldGapPt)
        .row(passwordTextField_)
        .gap(account::kStepGapPt)
        .row(nextButton_)
        .end();
}

void ZTSetUpPasswordController::gestureAction() {
    account::endEditing(view());
}

void ZTSetUpPasswordController::nextButtonClick() {
    // A press while the registration is still marked as on its way does nothing.
    if (account::onItsWay(this)) return;
    account::endEditing(view());
    const QString password = passwordTextField_->text();
    // Nothing is sent for a password that the validation service refuses. The toast repeats the
    // 6-8 length that the subtitle asks for.
    if (!ZTValidationService::validPassword(password)) {
        ZTHub::toast(QStringLiteral("您需要设置一个6-8位的密码"));
        return;
    }
    // The field names are the service's. The password goes out only as its MD5 hex digest under
    // "PasswordX", so the form never holds the typed text.
    const QVariantMap form{{QStringLiteral("StudentNo"), studentNo_},
                           {QStringLiteral("IDCard"), idCard_},
                           {QStringLiteral("PhoneNumber"), phoneNum_},
                           {QStringLiteral("Code"), code_},
                           {QStringLiteral("PasswordX"), ZTCommonUtil::md5HexDigest(password)}};
    ZTHub::progress(this, QStringLiteral("正在传递消息"));
    // A refused registration shows the server's message itself and sends nothing here: it ends
    // the mark on its own, so that "下一步" registers again.
    const auto request = ZTApiSignupService::apiRegisterWithSubmitModel(
        form, this, [this] { account::endOnItsWay(this); });
    // The mark takes replies of the base model type, so each signup reply is upcast to a
    // shared_ptr of ZTBaseResponseModel.
    account::markOnItsWay(this, request.map([](const std::shared_ptr<ZTSignupResponse>& reply) {
        return std::shared_ptr<ZTBaseResponseModel>(reply);
    }));
    request.subscribe(
        this,
        [this](const std::shared_ptr<ZTSignupResponse>&) {
            ZTHub::dismiss(this);
            // The welcome page gets a navigation controller of its own and is presented modally:
            // from this screen's navigation controller when it has one, otherwise from the screen
            // itself.
            auto* welcome = new platform::NavigationController(new ZTSignupFinishController());
            if (auto* nav = navigationController())
                nav->presentViewController(welcome, true);
            else
                presentViewController(welcome, true);
        },
        [this](const platform::Error& error) {
            // A failed request shows the error's localized description and leaves the typed
            // password in the field for another try.
            ZTHub::dismiss(this);
            ZTHub::toast(error.localizedDescription());
        });
}
