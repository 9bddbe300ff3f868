/*
 * Runs the carrier's WiFi page on top of the shared WiFi page. It answers the base page's
 * questions (signed-in flag, SSID, guide address, support text, sign-out request) from
 * application-wide state. The connect flow asks for the ICCID in an alert prefilled from user
 * defaults, strips its spaces and validates it, then fetches the portal account for it and signs
 * in at the captive portal. The ICCID is stored only after the portal confirms the sign-in, and
 * portalBusy_ stays set from the account request until a failure or the new state shows.
 */
#include "wifi/ZTHomeUnicomWifiController.h"

#include <QLineEdit>

#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiHomeService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTContext.h"
#include "core/model/ZTUnicomwiflModel.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/TabBarController.h"

namespace {
const QString kPageName = QStringLiteral("联通wifi页面");
}

ZTHomeUnicomWifiController::ZTHomeUnicomWifiController(QObject* parent)
    : ZTWifiPageController(parent) {}

void ZTHomeUnicomWifiController::viewWillAppear(bool animated) {
    ZTWifiPageController::viewWillAppear(animated);
    // The tab bar is hidden while this page shows; nothing is hidden when the page has no tab bar
    // controller.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, false);
    // Paired with endLogPageView under the same name, so the page's visit is timed between
    // appearing and disappearing.
    platform::Analytics::shared().beginLogPageView(kPageName);
}

void ZTHomeUnicomWifiController::viewWillDisappear(bool animated) {
    ZTWifiPageController::viewWillDisappear(animated);
    platform::Analytics::shared().endLogPageView(kPageName);
}

bool ZTHomeUnicomWifiController::isSignedIn() const {
    return Constant::isGlobalUnicomWIFIOnline();
}

ZTWifiPageController::SignedInSetter ZTHomeUnicomWifiController::signedInSetter() const {
    return &Constant::setGlobalIsUnicomWIFIOnline;
}

QString ZTHomeUnicomWifiController::networkName() const {
    const auto context = Constant::getGlobalContext();
    // Without a global context the SSID is empty, so checkNetwork tests an empty name.
    return context ? context->unicomSSID : QString();
}

QString ZTHomeUnicomWifiController::guideAddress() const {
    const auto context = Constant::getGlobalContext();
    return context ? context->unicomWIFIGuideAddress : QString();
}

QString ZTHomeUnicomWifiController::supportText() const {
    return platform::Config::shared().string(QStringLiteral("portal/carrierSupport"));
}

platform::Signal<QJsonValue> ZTHomeUnicomWifiController::signOut() const {
    return ZTApiHomeService::apiUnicomNetworkOffline();
}

void ZTHomeUnicomWifiController::connectFlow() {
    // Nothing happens while busy or signed in; when the phone is on another network, checkNetwork
    // has already shown its toast.
    if (!mayConnect() || !checkNetwork()) return;
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QString(), QStringLiteral("请在手机系统“设置－>关于本机”,找到ICCID，并输入在下方。"));
    const QString stored =
        platform::UserDefaults::standard().value(QLatin1String(kIccidKey)).toString();
    // Prefilled with the ICCID of the last successful sign-in, so a returning student only
    // confirms it.
    alert->addTextField([stored](QLineEdit* field) {
        field->setPlaceholderText(QStringLiteral("ICCID"));
        field->setText(stored);
    });
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    // The alert's handlers run while the alert still exists, so its fields can be read.
    alert->addAction(QStringLiteral("确定"), platform::AlertAction::Style::Default, this,
                     [this, alert] { iccidEntered(alert->textFields().first()->text()); });
    presentViewController(alert, true);
}

void ZTHomeUnicomWifiController::iccidEntered(QString text) {
    // Checked again because the alert may stay open while a request starts or the page signs in.
    if (!mayConnect()) return;
    // Only spaces are removed, so "8986 0112" becomes "89860112"; other whitespace remains and is
    // left to validICCID.
    const QString iccid = text.remove(u' ');
    if (iccid.isEmpty()) {
        ZTHub::toast(QStringLiteral("请输入ICCID"));
        return;
    }
    if (!ZTValidationService::validICCID(iccid)) {
        ZTHub::toast(QStringLiteral("ICCID不正确"));
        return;
    }
    requestAccount(iccid);
}

void ZTHomeUnicomWifiController::requestAccount(const QString& iccid) {
    // Set before the request goes out, so mayConnect refuses a second connect until this one ends.
    portalBusy_ = true;
    ZTHub::progress(this, QStringLiteral("请稍等..."));
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::GET;
    request.name = QStringLiteral("GetUnicomWIFI");
    request.parameters = {{QStringLiteral("Iccid"), iccid}};
    ZTBaseApiService::send(
        request, this,
        [this, iccid](const std::shared_ptr<platform::DataTask>&, const QByteArray& body) {
            ZTHub::dismiss(this);
            // An empty result here means the body did not hold an account.
            const auto account = platform::fromJson<ZTUnicomwiflModel>(body);
            // Without an account there is nothing to sign in with.
            if (!account) {
                portalBusy_ = false;
                ZTHub::toast(ZTResponseSignal::unreadableReplyText());
                platform::Analytics::shared().event(QStringLiteral("Unicom_wifi_OpenFailed"));
                return;
            }
            // portalBusy_ stays set: either the password check clears it, or signInAtPortal takes
            // over the busy state.
            wifiLoginWithUid(account->UserName, account->PasswordX, iccid);
            platform::UserDefaults::standard().synchronize();
            platform::Analytics::shared().event(QStringLiteral("Unicom_wifi_OpenSucess"));
        },
        [this](const std::shared_ptr<platform::DataTask>&, const platform::Error& error) {
            portalBusy_ = false;
            ZTHub::dismiss(this);
            ZTHub::toast(errorText(error));
            platform::Analytics::shared().event(QStringLiteral("Unicom_wifi_OpenFailed"));
        });
}

void ZTHomeUnicomWifiController::wifiLoginWithUid(const QString& uid, const QString& pwd,
                                                  const QString& iccid) {
    if (!checkPortalPassword(pwd)) {
        portalBusy_ = false;
        return;
    }
    signInAtPortal(
        ZTApiHomeService::apiUnicomNetworkLoginWithUserName(uid, pwd),
        [iccid] {
            platform::UserDefaults::standard().setValue(QLatin1String(kIccidKey), iccid);
            platform::UserDefaults::standard().synchronize();
        },
        {},
        [this](const platform::Error& error) {
            platform::log(QStringLiteral("error==%1").arg(error.domain));
            // signInAtPortal has already cleared portalBusy_ and dismissed the progress indicator
            // before this runs.
            showSignInFailure(error, QStringLiteral("取消"));
        });
}
