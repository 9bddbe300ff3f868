#include "account/ZTLoginAction.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include "account/AccountUi.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiLoginService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTContext.h"
#include "core/ui/ZTAlertController.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRootSwitches.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/screens/ViewController.h"

namespace {

// The context as the log shows it: the session id masked.
QString contextForLog(const ZTContext& context) {
    QJsonObject object = context.toJsonObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(QStringLiteral("SessionID"), Qt::CaseInsensitive) == 0)
            it.value() = platform::masked(it.value().toString());
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Steps after the success display: the account becomes the signed-in account of the run and
// of the cached session, then the window shows what the account may use.
void storeSignedInAccount(const std::shared_ptr<ZTAccount>& account) {
    Constant::setGlobalAccount(account);
    // The launcher leaves no context when it started offline with an empty cache: the sign-in
    // holds all the same, only the session record is not updated (and no empty row is cached).
    if (const std::shared_ptr<ZTContext> context = Constant::getGlobalContext()) {
        context->account = account;
        context->logon = true;
        // The session in use: the context may be older than it (a sign-out took a new one and
        // kept the context), and an offline start takes its session id from the cached context.
        context->sessionID = Constant::sessionID();
        platform::log(QStringLiteral("_______context=%1").arg(contextForLog(*context)));
        // Written on the cache's own thread; a read asked later (an offline start) waits for it.
        ZTSQLitManager::sharemanager().storeLater(*context, QStringLiteral("T_Lancher"), 0,
                                                  QStringLiteral("lancher"));
    }
    ZTRootSwitches::setupRootController();
}

}  // namespace

ZTLoginAction ZTLoginAction::byPhone() {
    ZTLoginAction a;
    a.identityRule = &ZTValidationService::validPhone;
    a.identityRuleMessage = QStringLiteral("请输入正确的手机号码");
    a.type = 0;
    a.successText = QStringLiteral("登陆成功");
    a.reviewAccountCheck = true;
    return a;
}

ZTLoginAction ZTLoginAction::byStudentNumber() {
    ZTLoginAction a;
    a.identityRule = &ZTValidationService::validStudentNumber;
    a.identityRuleMessage = QStringLiteral("请输入正确的学号");
    a.type = 1;
    a.successText = QStringLiteral("登录成功");
    a.reviewAccountCheck = false;
    return a;
}

void ZTLoginAction::run(platform::ViewController* screen, QLineEdit* identityField,
                        QLineEdit* passwordField, bool& signingIn) const {
    if (signingIn) return;
    account::endEditing(screen->view());
    const QString identity = identityField->text();
    if (!identityRule(identity)) {
        ZTHub::toast(identityRuleMessage);
        return;
    }
    const QString password = passwordField->text();
    if (!ZTValidationService::validPassword(password)) {
        ZTHub::toast(ZTValidationService::validPasswordToast());
        return;
    }
    signingIn = true;
    ZTHub::progress(screen, QStringLiteral("登录中"));

    const bool reviewAccount =
        reviewAccountCheck &&
        identity == platform::Config::shared().string(QStringLiteral("review/phone"));
    const QString success = successText;
    ZTApiLoginService::apiLoginSignalWithIdentity(identity, ZTCommonUtil::md5HexDigest(password),
                                                  type)
        .flattenMap([](const std::shared_ptr<ZTAccount>& account) {
            return ZTResponseSignal::responseModelSignal(account);
        })
        .subscribe(
            screen,
            [screen, success, reviewAccount](const std::shared_ptr<ZTAccount>& acc) {
                ZTHub::dismiss(screen);
                ZTHub::success(
                    success, 1,
                    [acc, reviewAccount]() {
                        if (reviewAccount)
                            platform::UserDefaults::standard().setValue(kReviewKey, kReviewValue);
                        storeSignedInAccount(acc);
                    },
                    ZTRootSwitches::owner());
            },
            // Runs only while the screen lives, and the flag with it.
            [screen, &signingIn](const platform::Error& error) {
                signingIn = false;
                ZTHub::dismiss(screen);
                screen->presentViewController(
                    ZTAlertController::errorMessage(error.localizedDescription()), true);
            });
}
