#include "account/ZTModifyPasswordController.h"

#include <QSize>
#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/ZTScopes.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiInitService.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTContext.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRootSwitches.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/reactive/Signal.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/AlertController.h"

namespace {
// The labels above the two fields, at these sizes in points.
const QSize kOldLabelSizePt(100, 30);
const QSize kNewLabelSizePt(150, 30);
}  // namespace

ZTModifyPasswordController::ZTModifyPasswordController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTModifyPasswordController::viewDidLoad() {
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    creatUI();
}

void ZTModifyPasswordController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    navigationItem()->setTitle(QStringLiteral("修改密码"));
    navigationItem()->setRightBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("提交"), this, [this]() { submitAction(); }));
}

void ZTModifyPasswordController::creatUI() {
    auto* oldLabel =
        account::changeLabel(QStringLiteral("原密码"), look::kLabelFontPt, kOldLabelSizePt, view());
    oldPasswordTextF_ = account::roundedField(QStringLiteral("请输入旧的密码"), view());
    oldPasswordTextF_->setObjectName(QStringLiteral("oldPasswordTextF"));
    oldPasswordTextF_->setEchoMode(QLineEdit::Password);
    auto* newLabel =
        account::changeLabel(QStringLiteral("新密码"), look::kLabelFontPt, kNewLabelSizePt, view());
    newPasswordTextF_ = account::roundedField(QStringLiteral("请输入新的密码"), view());
    newPasswordTextF_->setObjectName(QStringLiteral("newPasswordTextF"));
    newPasswordTextF_->setEchoMode(QLineEdit::Password);

    platform::Column column(view(), account::kChangeForm);
    account::addLabelledField(column, oldLabel, oldPasswordTextF_);
    account::addLabelledField(column, newLabel, newPasswordTextF_).end();

    platform::dispatch::main(this, [this]() { oldPasswordTextF_->setFocus(); });
}

void ZTModifyPasswordController::submitAction() {
    if (submitted_) return;
    account::endEditing(view());
    // The texts checked here are the ones sent: a failure's emptying of the fields may come
    // while the alert asks.
    const QString oldPassword = oldPasswordTextF_->text();
    const QString newPassword = newPasswordTextF_->text();
    if (!ZTValidationService::validPassword(newPassword)) {
        ZTHub::toast(ZTValidationService::validPasswordToast());
        return;
    }
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QStringLiteral("确认修改密码"), QStringLiteral("修改密码后，您只能通过新的密码进行登录。"));
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    alert->addAction(
        QStringLiteral("确认"), platform::AlertAction::Style::Destructive, this,
        [this, oldPassword, newPassword]() { sendUpdatePassword(oldPassword, newPassword); });
    presentViewController(alert, true);
}

void ZTModifyPasswordController::sendUpdatePassword(const QString& oldPassword,
                                                    const QString& newPassword) {
    // The old password is not checked: an empty field sends the MD5 text of the empty text.
    const QVariantMap fields{
        {QStringLiteral("OidPasswordX"), ZTCommonUtil::md5HexDigest(oldPassword)},
        {QStringLiteral("NewPasswordX"), ZTCommonUtil::md5HexDigest(newPassword)}};
    submitted_ = true;
    ZTHub::progress(this, QStringLiteral("请稍等..."));
    const auto request = account::formRequest(QStringLiteral("UpdatePassword"), fields);
    // The old session ends with an accepted change, whatever follows (a student who has left the
    // screen, before the reply or during the message, gets no Init): an offline start must not
    // reopen it from the cache. A sign-out since has forgotten it already, and what the cache
    // holds then is the next student's.
    request.subscribe(ZTScopes::session(), [](const std::shared_ptr<ZTBaseResponseModel>& reply) {
        if (!account::refused(reply)) ZTSQLitManager::sharemanager().forgetSignedInSession();
    });
    request.subscribe(
        this,
        [this](const std::shared_ptr<ZTBaseResponseModel>& reply) {
            if (account::refused(reply)) {
                submitted_ = false;
                ZTHub::toast(reply->msg);
                return;
            }
            ZTHub::success(
                QStringLiteral("修改成功"), 1, [this]() { alterChangeSuccess(); }, this);
        },
        [this](const platform::Error&) {
            submitted_ = false;
            ZTHub::toast(QStringLiteral("网络访问失败。"));
            platform::after(1000, this, [this]() { errorMes(); });
        });
}

void ZTModifyPasswordController::alterChangeSuccess() {
    // An Init that fails leaves the student here; the password is changed all the same. Its
    // reply is not the screen's: the server has ended the old session, so the new one is stored
    // and the welcome screen set up even when the student has left meanwhile. A student who has
    // signed out meanwhile has a new session already, and perhaps somebody else is signed in on
    // it: the reply then changes nothing.
    ZTApiInitService::apiInitSignal().subscribe(
        ZTScopes::session(), [](const std::shared_ptr<ZTContext>& context) {
            Constant::setGlobalContext(context);
            Constant::setSessionID(context ? context->sessionID : QString());
            ZTRootSwitches::setupIndexController();
        });
}

void ZTModifyPasswordController::errorMes() {
    oldPasswordTextF_->setText(QString());
    newPasswordTextF_->setText(QString());
    account::endEditing(view());
}
