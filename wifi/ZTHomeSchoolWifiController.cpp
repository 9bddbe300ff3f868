/*
 * Fills ZTWifiPageController's hooks for the school campus WiFi page from Constant's global state,
 * the global context, Config and ZTApiHomeService. Connecting runs in this order: the base checks,
 * an asynchronous keyring read of the stored password, an alert form prefilled with that password
 * and the stored account, checks for empty fields, then a portal sign-in. rememberAccount runs
 * only from the first callback given to signInAtPortal.
 */
#include "wifi/ZTHomeSchoolWifiController.h"

#include <QLineEdit>

#include "core/Constant.h"
#include "core/api/ZTApiHomeService.h"
#include "core/model/ZTContext.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/services/SecretStore.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/TabBarController.h"

namespace {
// The same name opens and closes the analytics page view, so both calls must keep using this one
// constant.
const QString kPageName = QStringLiteral("校园wi－fi页面");
}

ZTHomeSchoolWifiController::ZTHomeSchoolWifiController(QObject* parent)
    : ZTWifiPageController(parent) {}

void ZTHomeSchoolWifiController::viewDidAppear(bool animated) {
    ZTWifiPageController::viewDidAppear(animated);
    // tabBarController() may be null; the tab bar is hidden only when there is one.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, true);
    platform::Analytics::shared().beginLogPageView(kPageName);
}

void ZTHomeSchoolWifiController::viewWillDisappear(bool animated) {
    ZTWifiPageController::viewWillDisappear(animated);
    platform::Analytics::shared().endLogPageView(kPageName);
}

bool ZTHomeSchoolWifiController::isSignedIn() const {
    return Constant::isGlobalSchoolWIFIOnline();
}

ZTWifiPageController::SignedInSetter ZTHomeSchoolWifiController::signedInSetter() const {
    // Hands the base class a pointer to Constant's static setter rather than keeping a flag of its
    // own.
    return &Constant::setGlobalIsSchoolWIFIOnline;
}

QString ZTHomeSchoolWifiController::networkName() const {
    const auto context = Constant::getGlobalContext();
    return context ? context->schoolSSID : QString();
}

QString ZTHomeSchoolWifiController::guideAddress() const {
    const auto context = Constant::getGlobalContext();
    return context ? context->schoolWIFIGuideAddress : QString();
}

QString ZTHomeSchoolWifiController::supportText() const {
    return platform::Config::shared().string(QStringLiteral("portal/schoolSupport"));
}

platform::Signal<QJsonValue> ZTHomeSchoolWifiController::signOut() const {
    return ZTApiHomeService::apiBaseNetworkOffline();
}

void ZTHomeSchoolWifiController::connectFlow() {
    // Either failed check ends the flow before the keyring is asked or any form appears.
    if (!mayConnect() || !checkNetwork()) return;
    // The form opens once the keyring has answered, so the password can fill it.
    platform::SecretStore::shared().get(
        QLatin1String(kPasswordKey), this, [this](const platform::SecretResult& result) {
            // A failed read is logged and the form still opens, just with an empty password field.
            if (!result.ok)
                platform::log(
                    QStringLiteral("school WiFi password not read: %1").arg(result.error));
            showAccountAlert(result.ok ? result.value : QString());
        });
}

void ZTHomeSchoolWifiController::showAccountAlert(const QString& storedPassword) {
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QString(), QStringLiteral("请输入您的校园网账户"));
    const QString storedAccount =
        platform::UserDefaults::standard().value(QLatin1String(kAccountKey)).toString();
    // The account field is added first and the password field second; the confirm handler reads
    // them by index 0 and 1, so this order must stay.
    alert->addTextField([storedAccount](QLineEdit* field) {
        field->setPlaceholderText(QStringLiteral("帐号"));
        field->setText(storedAccount);
    });
    alert->addTextField([storedPassword](QLineEdit* field) {
        field->setPlaceholderText(QStringLiteral("密码"));
        field->setEchoMode(QLineEdit::Password);
        field->setText(storedPassword);
    });
    // The alert's handlers run while the alert still exists, so its fields can be read.
    alert->addAction(QStringLiteral("确定"), platform::AlertAction::Style::Default, this,
                     [this, alert] {
                         const auto fields = alert->textFields();
                         accountEntered(fields.at(0)->text(), fields.at(1)->text());
                     });
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    presentViewController(alert, true);
}

void ZTHomeSchoolWifiController::accountEntered(const QString& account, const QString& password) {
    // mayConnect is checked again at confirm time, not only before the form opened.
    if (!mayConnect()) return;
    // With both fields empty only the account toast shows, since this check returns first.
    if (account.isEmpty()) {
        ZTHub::toast(QStringLiteral("请输入校园网账号"));
        return;
    }
    if (password.isEmpty()) {
        ZTHub::toast(QStringLiteral("请输入校园网密码"));
        return;
    }
    wifiLoginWithUid(account, password);
}

void ZTHomeSchoolWifiController::wifiLoginWithUid(const QString& uid, const QString& pwd) {
    if (!checkPortalPassword(pwd)) return;
    // The first two callbacks keep the account and record the success event; the third shows the
    // failure with a confirm button and records the failure event.
    signInAtPortal(
        ZTApiHomeService::apiBaseNetworkLoginWithUserName(uid, pwd),
        [uid, pwd] { rememberAccount(uid, pwd); },
        [] { platform::Analytics::shared().event(QStringLiteral("Shool_wifi_openSucess")); },
        [this](const platform::Error& error) {
            showSignInFailure(error, QStringLiteral("确定"));
            platform::Analytics::shared().event(QStringLiteral("Shool_wifi_openfailed"));
        });
}

void ZTHomeSchoolWifiController::rememberAccount(const QString& account, const QString& password) {
    // The account is written at once, whatever the keyring later answers, so a failed password
    // write leaves only the account kept.
    platform::UserDefaults::standard().setValue(QLatin1String(kAccountKey), account);
    // The password goes to the keyring only; without one it is simply not remembered.
    platform::SecretStore::shared().set(
        QLatin1String(kPasswordKey), password, nullptr, [](const platform::SecretResult& result) {
            if (!result.ok)
                platform::log(
                    QStringLiteral("school WiFi password not kept: %1").arg(result.error));
        });
}
