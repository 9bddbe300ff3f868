/*
 * Step one of changing the phone number. It takes the new number, confirms it in an alert, then
 * posts "SendCode" with Type "0". When the server accepts, it pushes
 * ZTSureModifyPhouneNumController with that number for the code step. sending_ is set from the
 * confirmed send until the reply or the failure arrives, and while it is set "下一步" does nothing. A
 * refusal shows the server's message and keeps the student on this screen.
 */
#include "account/ZTModifyPhoneNumController.h"

#include <QSize>
#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "account/ZTSureModifyPhouneNumController.h"
#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"

namespace {
// The label above the field and the hint under it, at these sizes in points.
const QSize kLabelSizePt(100, 15);
const QSize kHintSizePt(250, 15);
}  // namespace

ZTModifyPhoneNumController::ZTModifyPhoneNumController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTModifyPhoneNumController::viewDidLoad() {
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    creatUI();
    // Deferred through the main queue, with this as context, rather than set while the view is
    // still being built.
    platform::dispatch::main(this, [this]() { scanfTextF_->setFocus(); });
    // The bar button is made once here; viewWillAppear only sets the title again each time the
    // screen shows.
    auto* next = new platform::BarButtonItem(QStringLiteral("下一步"));
    next->setAction(this, [this]() { submitAction(); });
    navigationItem()->setRightBarButtonItem(next);
}

void ZTModifyPhoneNumController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    navigationItem()->setTitle(QStringLiteral("更换手机号码"));
}

void ZTModifyPhoneNumController::creatUI() {
    const QColor grey = look::secondaryTextColor();
    auto* label = account::changeLabel(QStringLiteral("新手机号码"), look::kCaptionFontPt,
                                       kLabelSizePt, view());
    label->setTextColor(grey);
    scanfTextF_ = account::roundedField(QStringLiteral("请输入新的手机号码"), view());
    scanfTextF_->setObjectName(QStringLiteral("scanfTextF"));
    account::useNumberPad(scanfTextF_);
    auto* hint = account::changeLabel(QStringLiteral("我们将会给您的手机发送一条验证短信。"),
                                      look::kCaptionFontPt, kHintSizePt, view());
    hint->setTextColor(grey);

    platform::Column column(view(), account::kChangeForm);
    account::addLabelledField(column, label, scanfTextF_).gap(account::kStepGapPt).left(hint).end();
}

void ZTModifyPhoneNumController::submitAction() {
    if (sending_) return;
    account::endEditing(view());
    // Read once, after editing ends. fields copies this exact text, so the alert, the request and
    // step 2 all use the number as validated, whatever is typed later.
    const QString number = scanfTextF_->text();
    if (!ZTValidationService::validPhone(number)) {
        ZTHub::toast(QStringLiteral("请输入正确的手机号码"));
        return;
    }
    const QVariantMap fields{{QStringLiteral("PhoneNumber"), number},
                             {QStringLiteral("Type"), QStringLiteral("0")}};
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QStringLiteral("确认手机号码"),
        QStringLiteral("我们将发送验证码短信到这个号码") + QStringLiteral("\n") + number);
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    // The confirm action holds its own copy of fields. Cancel sends nothing and leaves sending_
    // clear, so "下一步" works again.
    alert->addAction(QStringLiteral("确认"), platform::AlertAction::Style::Destructive, this,
                     [this, fields]() { sendCode(fields); });
    presentViewController(alert, true);
}

void ZTModifyPhoneNumController::sendCode(const QVariantMap& fields) {
    // Set before the request goes out, so taps on "下一步" during the progress display are ignored.
    sending_ = true;
    ZTHub::progress(this, QStringLiteral("正在发送信息到服务器..."));
    account::postForm(
        this, QStringLiteral("SendCode"), fields,
        // Step 2 binds the number the code went to: the field may have taken typing meanwhile,
        // under another screen's toast.
        [this, number = fields.value(QStringLiteral("PhoneNumber")).toString()](
            const std::shared_ptr<ZTBaseResponseModel>& reply) {
            sending_ = false;
            ZTHub::dismiss(this);
            // Only a present reply with a non-zero status counts as a refusal. For example, status
            // 1 shows reply->msg and stays here, while status 0 or a null reply goes on to step 2.
            if (reply && reply->status != 0) {
                ZTHub::toast(reply->msg);
                return;
            }
            // Step 2 gets the number captured when the send was confirmed, not the field's current
            // text.
            auto* next = new ZTSureModifyPhouneNumController();
            next->setPhoneNum(number);
            push(next, true);
        },
        [this]() {
            // The flag is cleared so that "下一步" asks the alert again and a new send can be tried.
            sending_ = false;
            ZTHub::dismiss(this);
            ZTHub::toast(QStringLiteral("网络访问失败。"));
        });
}
