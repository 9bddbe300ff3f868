/*
 * Step 2 of the phone-number change. The view shows the new number read-only and a code field, and
 * the "提交" bar button runs submitAction. submitAction checks the code and asks for confirmation
 * before sendChange posts "ChangePhoneNumber". The reply is watched twice. The account-scope
 * subscriber writes the masked number into the signed-in account even if this screen is gone. The
 * screen's own subscriber reports the outcome and pops to the root of the stack. submitted_ blocks
 * repeats from the send until a refusal or a failure clears it.
 */
#include "account/ZTSureModifyPhouneNumController.h"

#include <QSize>
#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "core/Constant.h"
#include "core/ZTScopes.h"
#include "core/ZTValidationService.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRootSwitches.h"
#include "platform/foundation/Dispatch.h"
#include "platform/reactive/Signal.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"

namespace {
// The labels above the number and the code field, at these sizes in points.
const QSize kNumberLabelSizePt(100, 15);
const QSize kCodeLabelSizePt(150, 15);
}  // namespace

ZTSureModifyPhouneNumController::ZTSureModifyPhouneNumController(QObject* parent)
    : platform::ViewController(parent) {}

QString ZTSureModifyPhouneNumController::maskedPhoneNumber(const QString& number) {
    // A number shorter than 7 characters is returned unchanged, because the replacement would
    // start before index 0. At exactly 7 characters, "1234567" becomes "*****67".
    if (number.size() < 7) return number;
    QString masked = number;
    masked.replace(number.size() - 7, 5, QStringLiteral("*****"));
    return masked;
}

void ZTSureModifyPhouneNumController::viewDidLoad() {
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    creatUI();
}

void ZTSureModifyPhouneNumController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // A fresh "提交" item is set on every appearance, replacing the one set before.
    auto* submit = new platform::BarButtonItem(QStringLiteral("提交"));
    submit->setAction(this, [this]() { submitAction(); });
    navigationItem()->setRightBarButtonItem(submit);
}

void ZTSureModifyPhouneNumController::creatUI() {
    auto* numberLabel = account::changeLabel(QStringLiteral("新手机号"), look::kCaptionFontPt,
                                             kNumberLabelSizePt, view());
    phoneTextF_ = account::roundedField(QString(), view());
    phoneTextF_->setObjectName(QStringLiteral("phoneTextF"));
    // The number is copied in once, when the view loads, so setPhoneNum must be called before
    // that; a later call leaves the field unchanged.
    phoneTextF_->setText(phoneNum_);
    // Shown, not edited.
    phoneTextF_->setAttribute(Qt::WA_TransparentForMouseEvents);
    phoneTextF_->setFocusPolicy(Qt::NoFocus);
    phoneTextF_->setReadOnly(true);
    auto* codeLabel = account::changeLabel(QStringLiteral("请填写收到的短信验证码"),
                                           look::kCaptionFontPt, kCodeLabelSizePt, view());
    codeTextF_ = account::roundedField(QStringLiteral("请输入收到的短信验证码"), view());
    codeTextF_->setObjectName(QStringLiteral("codeTextF"));
    account::useNumberPad(codeTextF_);

    platform::Column column(view(), account::kChangeForm);
    account::addLabelledField(column, numberLabel, phoneTextF_);
    account::addLabelledField(column, codeLabel, codeTextF_).end();

    // Focus is given on a later turn of the main thread, after viewDidLoad has returned, rather
    // than while the view is still being built.
    platform::dispatch::main(this, [this]() { codeTextF_->setFocus(); });
}

void ZTSureModifyPhouneNumController::submitAction() {
    // Pressing again while the change is pending, or after it has succeeded, does nothing.
    if (submitted_) return;
    account::endEditing(view());
    // A code that the validation service refuses stops here, before any alert is shown.
    if (!ZTValidationService::validRegisterCode(codeTextF_->text())) {
        ZTHub::toast(QStringLiteral("请保证输入的验证码是六位数字。"));
        return;
    }
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QStringLiteral("确认绑定手机"),
        QStringLiteral("捆绑手机后，您只能通过新的手机号码进行登录。"));
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    // Only "确认" sends. "取消" closes the alert and leaves submitted_ false, so the student can
    // submit again.
    alert->addAction(QStringLiteral("确认"), platform::AlertAction::Style::Destructive, this,
                     [this]() { sendChange(); });
    presentViewController(alert, true);
}

void ZTSureModifyPhouneNumController::sendChange() {
    const QVariantMap fields{{QStringLiteral("PhoneNumber"), phoneNum_},
                             {QStringLiteral("Code"), codeTextF_->text()}};
    // The flag is set before the request goes out, so pressing "提交" again cannot send a second
    // change.
    submitted_ = true;
    ZTHub::progress(this, QStringLiteral("请稍等..."));
    const auto request = account::formRequest(QStringLiteral("ChangePhoneNumber"), fields);
    // The number is bound as the service accepts it: the account of this run shows it from then
    // on, also when the student has left the screen before the reply (while the account it was
    // sent for is still the one signed in).
    request.subscribe(ZTScopes::account(), [number = phoneNum_](
                                               const std::shared_ptr<ZTBaseResponseModel>& reply) {
        if (account::refused(reply)) return;
        // With no account signed in, there is nothing to update.
        if (const std::shared_ptr<ZTAccount> current = Constant::globalAccount()) {
            current->mobilePhone = maskedPhoneNumber(number);
            Constant::setGlobalAccount(current);
        }
    });
    request.subscribe(
        this,
        [this](const std::shared_ptr<ZTBaseResponseModel>& reply) {
            ZTHub::dismiss(this);
            // A refusal clears the flag so that "提交" works again, and it shows the server's
            // message.
            if (account::refused(reply)) {
                submitted_ = false;
                ZTHub::toast(reply->msg);
                return;
            }
            // On success, submitted_ stays true. When the success hub is done, the stack returns
            // to its root, provided the screen is still in a navigation controller.
            ZTHub::success(
                QStringLiteral("修改成功"), 1,
                [this]() {
                    if (auto* nav = navigationController()) nav->popToRootViewController(true);
                },
                this);
        },
        [this](const platform::Error&) {
            // A failed request clears the flag and shows a fixed network message instead of the
            // error's own text.
            submitted_ = false;
            ZTHub::dismiss(this);
            ZTHub::toast(QStringLiteral("网络访问失败，请访问你的网络。"));
        });
}
