/*
 * First password-recovery screen: it asks for the phone number, sends an SMS code to it and checks
 * the code before pushing the new-password screen with both. One layout holds two states: the send
 * state shows the number field and the send button, the resend state shows the number as a label
 * with the code field, the resend button and its countdown, and the next button. The number is
 * stored with Constant::setLastValidPhoneNumber before a first send, so a later visit while the
 * countdown still runs can come back in the resend state. Every request is marked on its way, and
 * sendAccepted_ blocks new sends while a success message is up.
 */
#include "account/ZTForgetPhoneController.h"

#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTForgetNewPasswordController.h"
#include "account/ZTInputTextField.h"
#include "account/ZTValiCodeButton.h"
#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiForgetPasswordService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTAlertController.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/FollowGeometry.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"

namespace {

const QString kSubmitPhoneSegue = QStringLiteral("submit_phone");
// The resend button beside the code field.
constexpr int kResendWidthPt = 110;
// The gap between the code field and the resend button.
constexpr int kResendGapPt = look::kNarrowInsetPt;
// The error code of a refused SMS code.
constexpr qint64 kValidateCodeRefused = 102;

}  // namespace

ZTForgetPhoneController::ZTForgetPhoneController(QObject* parent)
    : platform::ViewController(parent) {}

// The scene: the number (a field in the send state, a label in the resend state), the code field
// with the resend button beside it, and the next button.
void ZTForgetPhoneController::loadView() {
    auto* view = new QWidget();
    rootView_ = account::rootScrollView(view);
    QWidget* content = rootView_->contentView();

    phoneLabel_ = new platform::Label(content);
    phoneLabel_->setObjectName(QStringLiteral("phoneLable"));
    phoneLabel_->setFont(platform::systemFont(look::kHeadingFontPt));
    phoneLabel_->setAlignment(Qt::AlignHCenter);
    phoneNumberView_ = account::formField(QStringLiteral("请输入注册时的手机号码"), content);
    phoneNumberView_->setObjectName(QStringLiteral("phoneNumberView"));
    account::useNumberPad(phoneNumberView_);
    sendCodeTextField_ = account::formField(QStringLiteral("请输入短信验证码"), content);
    sendCodeTextField_->setObjectName(QStringLiteral("sendCodeTextField"));
    account::useNumberPad(sendCodeTextField_);
    resendButton_ = ZTValiCodeButton::sceneButton(content);
    resendButton_->setObjectName(QStringLiteral("resendButton"));
    resendButton_->setTitle(QStringLiteral("重新发送"));
    // The resend button matches the row height, and the code field gets the same fixed height so
    // the two line up.
    resendButton_->setFixedSize(kResendWidthPt, look::kRowHeightPt);
    sendCodeTextField_->setFixedHeight(look::kRowHeightPt);
    nextButton_ = new ZTBlueButton(content);
    nextButton_->setObjectName(QStringLiteral("nextButton"));
    nextButton_->setTitle(QStringLiteral("下一步"));

    for (QWidget* w :
         {static_cast<QWidget*>(phoneLabel_), static_cast<QWidget*>(sendCodeTextField_),
          static_cast<QWidget*>(resendButton_)}) {
        // Keeping size when hidden makes the label and the code row hold their layout space in
        // either state, so switching states does not move the rows.
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }

    // In the send state the number field takes the code row's place, lying over it as wide as
    // the row.
    auto* numberRow = new QWidget(content);
    // All three share numberRow; the number field stays out of the row's layout and only follows
    // its rectangle, so it covers the code field and the button.
    sendCodeTextField_->setParent(numberRow);
    resendButton_->setParent(numberRow);
    phoneNumberView_->setParent(numberRow);
    // Metrics {0} give no side inset, so the code field and the resend button fill the row with
    // kResendGapPt between them.
    platform::Column(numberRow, {0}).beside(sendCodeTextField_, resendButton_, kResendGapPt);
    platform::followGeometry(
        {numberRow}, this, [this, numberRow] { phoneNumberView_->setGeometry(numberRow->rect()); });

    // numberRow takes the second row of the sign-in form, under the number label.
    account::signInForm(content, phoneLabel_, numberRow, nextButton_).end();

    connect(resendButton_, &QAbstractButton::clicked, this, [this]() { resendButtonClick(); });
    connect(nextButton_, &QAbstractButton::clicked, this, [this]() { nextBtn(); });
    setView(view);
}

void ZTForgetPhoneController::viewDidLoad() {
    setTitle(QStringLiteral("通过手机找回密码"));
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    // Empty until a state fills it with the number.
    phoneLabel_->setText(QString());

    // Built outside the column layout, so its geometry is set by hand just below.
    fetchValidCodeButton_ = new ZTBlueButton(rootView_->contentView());
    fetchValidCodeButton_->setObjectName(QStringLiteral("fetchValidCodeButton"));
    fetchValidCodeButton_->setTitle(QStringLiteral("发送验证码"));
    connect(fetchValidCodeButton_, &QAbstractButton::clicked, this,
            [this]() { fetchValidCodeButtonClick(); });
    // Where the next button stands in the resend state: below the code row, as wide as a row.
    QWidget* anchor = sendCodeTextField_->parentWidget();
    QWidget* content = rootView_->contentView();
    platform::followGeometry({anchor, content}, this, [this, anchor, content] {
        // Maps the code row's bottom-left corner into content coordinates; a row ending at y 120
        // puts the button at 120 + 25 = 145, inset by the form's sides at both ends.
        const QPoint bottom = anchor->mapTo(content, QPoint(0, anchor->height()));
        const int sides = account::kSignInForm.sides;
        fetchValidCodeButton_->setGeometry(sides, bottom.y() + account::kButtonGapPt,
                                           content->width() - 2 * sides, look::kRowHeightPt);
    });

    // A count that still runs from an earlier visit (or from sign-up) brings back the resend
    // state, with the number a first send stored. Without a stored number there is nothing to
    // resend to: the screen then asks for the number again, while the count runs on unseen.
    const bool resumed = resendButton_->shouldContinuesCountdown();
    const QString lastNumber = Constant::getLastValidPhoneNumber();
    if (resumed && !lastNumber.isEmpty()) {
        phoneLabel_->setText(lastNumber);
        phoneNumberView_->setText(lastNumber);
        resendCodeState();
    } else {
        sendCodeState();
    }

    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this]() { leftNavigationBtn(); }));
}

void ZTForgetPhoneController::sendCodeState() {
    // resendState_ records which of the two states is showing.
    resendState_ = false;
    phoneNumberView_->show();
    fetchValidCodeButton_->show();
    phoneLabel_->hide();
    sendCodeTextField_->hide();
    resendButton_->hide();
    // The next button stays hidden until a code has been sent.
    nextButton_->hide();
}

void ZTForgetPhoneController::resendCodeState() {
    resendState_ = true;
    phoneNumberView_->hide();
    fetchValidCodeButton_->hide();
    phoneLabel_->show();
    sendCodeTextField_->show();
    resendButton_->show();
    nextButton_->show();
}

void ZTForgetPhoneController::showErrorAlert(const platform::Error& error) {
    ZTHub::dismiss(this);
    presentViewController(ZTAlertController::errorMessage(error.localizedDescription()), true);
}

void ZTForgetPhoneController::fetchValidCodeButtonClick() {
    // Ignored while a success message is up or a request is on its way.
    if (sendAccepted_ || account::onItsWay(this)) return;
    account::endEditing(view());
    const QString number = phoneNumberView_->text();
    if (!ZTValidationService::validPhone(number)) {
        platform::log(number);
        ZTHub::toast(QStringLiteral("请保证输入的手机号码正确。"));
        return;
    }
    // The number is checked before the alert; the code goes out only when the confirm action is
    // chosen, and cancelling leaves the send state as it is.
    phoneNumberView_->clearFocus();
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QStringLiteral("请确定输入的是正确的手机号码"),
        QStringLiteral("您输入的手机号码是") + QStringLiteral("\"") + number +
            QStringLiteral("\"") + QStringLiteral(",我们将把验证码以短信的形式发送至该手机"));
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    alert->addAction(QStringLiteral("确定"), platform::AlertAction::Style::Default, this,
                     [this, number]() { sendFirstCode(number); });
    presentViewController(alert, true);
}

void ZTForgetPhoneController::sendFirstCode(const QString& number) {
    // Stored before the send, so it stays stored even if the send then fails.
    Constant::setLastValidPhoneNumber(number);
    // The field still takes typing during the success message: the label shows the number the
    // code went to.
    sendCode(number, [this, number]() {
        phoneLabel_->setText(number);
        resendCodeState();
        // The countdown starts only once the success message has ended, after the switch to the
        // resend state.
        resendButton_->startCountdown(60);
    });
}

void ZTForgetPhoneController::resendButtonClick() {
    // The same guard as the first send, so a resend cannot overlap a request or a success message.
    if (sendAccepted_ || account::onItsWay(this)) return;
    sendCodeTextField_->clearFocus();
    // Resends to the number on the label: the one the last accepted send used, or the stored one
    // when the screen resumed.
    sendCode(phoneLabel_->text(), [this]() { resendButton_->startCountdown(60); });
}

void ZTForgetPhoneController::sendCode(const QString& number, std::function<void()> afterSuccess) {
    ZTHub::progress(this, QStringLiteral("发送消息中"));
    const auto request = ZTApiForgetPasswordService::apiRegisterCodeSignalWithPhone(number);
    account::markOnItsWay(this, request);
    // ZTResponseSignal::afterProgressOf(this) is applied to each reply before the handlers;
    // failures reach showErrorAlert, which also closes the HUD.
    request.flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this,
            [this, afterSuccess](const std::shared_ptr<ZTBaseResponseModel>&) {
                // The message lets touches through; another tap within it would send a second
                // SMS, whose code alone the service then accepts.
                sendAccepted_ = true;
                // The completion clears sendAccepted_ before afterSuccess runs, so sends are
                // allowed again by the time the new state shows.
                ZTHub::success(
                    QStringLiteral("发送成功"), 1,
                    [this, afterSuccess]() {
                        sendAccepted_ = false;
                        afterSuccess();
                    },
                    this);
            },
            [this](const platform::Error& error) { showErrorAlert(error); });
}

void ZTForgetPhoneController::nextBtn() {
    if (account::onItsWay(this)) return;
    account::endEditing(view());
    const QString code = sendCodeTextField_->text();
    // validRegisterCode decides what is accepted; the toast speaks of six digits.
    if (!ZTValidationService::validRegisterCode(code)) {
        ZTHub::toast(QStringLiteral("请保证输入的验证码是六位数字。"));
        return;
    }
    ZTHub::progress(this, QStringLiteral("验证中..."));
    // The code is checked against the number on the label, which is the number it was sent to.
    const auto request =
        ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(phoneLabel_->text(), code);
    account::markOnItsWay(this, request);
    request.subscribe(
        this,
        [this](const std::shared_ptr<ZTBaseResponseModel>& reply) {
            // A reply that did not parse closes the HUD and shows a toast instead of an alert.
            if (!reply) {
                ZTHub::dismiss(this);
                ZTHub::toast(ZTResponseSignal::unreadableReplyText());
                return;
            }
            // Any refusal fails, with or without a message.
            if (reply->status != 0) {
                // A null message becomes an empty string, so the alert still appears, with no text
                // and code 102.
                showErrorAlert(platform::Error(
                    reply->msg.isNull() ? QStringLiteral("") : reply->msg, kValidateCodeRefused));
                return;
            }
            ZTHub::dismiss(this);
            // Only a parsed reply with status 0 reaches the next screen.
            performSegueWithIdentifier(kSubmitPhoneSegue);
        },
        [this](const platform::Error& error) { showErrorAlert(error); });
}

void ZTForgetPhoneController::leftNavigationBtn() {
    // Back returns to the root of the navigation stack, not just one screen.
    if (auto* nav = navigationController()) nav->popToRootViewController(true);
}

bool ZTForgetPhoneController::shouldPerformSegueWithIdentifier(const QString& identifier) const {
    Q_UNUSED(identifier);
    // Always false, so the next screen comes only from nextBtn's explicit call.
    return false;
}

void ZTForgetPhoneController::performSegueWithIdentifier(const QString& identifier) {
    if (identifier != kSubmitPhoneSegue) return;
    auto* next = new ZTForgetNewPasswordController();
    // The next screen receives the number from the label and the code as typed, which nextBtn has
    // just had accepted.
    next->setPhoneNumberStr(phoneLabel_->text());
    next->setVerificationStr(sendCodeTextField_->text());
    push(next, true);
}
