/*
 * Runs the start sequence. viewDidLoad shows the start picture and the spinning indicator, asks
 * for the version record and prepares the Init connection. On success the record is made global,
 * and compareVersion either forces an update, offers one, or goes straight on to
 * toIndexController. toIndexController subscribes to Init and routes a signed-in context and a
 * signed-out one to different window roots through AppDelegate. Every alert is presented over
 * whatever the launcher already presents, and each failure stops the indicator and shows an alert
 * that has no actions.
 */
#include "app/ZTLauncherController.h"

#include <QEvent>
#include <QUrl>

#include "app/AppDelegate.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/api/ZTApiInitService.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTContext.h"
#include "core/model/ZTVersion.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/net/URLErrors.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/layout/FollowGeometry.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/Application.h"

namespace {
// Side of the square indicator, which layout puts in the view's bottom-right corner.
constexpr int kIndicatorSide = 50;
}

ZTLauncherController::ZTLauncherController(QObject* parent) : platform::ViewController(parent) {}

platform::ActivityIndicatorView* ZTLauncherController::actView() {
    // Made on first use, parented to the root view, so every path that stops it can call this
    // getter.
    if (!actView_) {
        actView_ = new platform::ActivityIndicatorView(view());
        actView_->setObjectName(QStringLiteral("actView"));
        actView_->setColor(QColor(3, 169, 244));
        // Hides itself once stopped, so each path that leaves the start only needs stopAnimating.
        actView_->setHidesWhenStopped(true);
    }
    return actView_;
}

void ZTLauncherController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    QWidget* root = view();
    backImageView_ = new platform::ImageView(root);
    backImageView_->setObjectName(QStringLiteral("backImageView"));
    backImageView_->setContentMode(platform::ImageView::ContentMode::AspectFill);
    // The small 3.5-inch screen has a start picture of its own.
    backImageView_->setImage(platform::Image::named(Constant::screenHeight() == 480
                                                        ? QStringLiteral("backimageview_4s")
                                                        : QStringLiteral("launch_background")));

    actView()->startAnimating();
    // In this file only toIndexController turns it off again.
    platform::Application::shared().setNetworkActivityIndicatorVisible(true);
    platform::followGeometry({root}, this, [this] { layout(); });

    // One request, two subscriptions: the signal replays its outcome to both.
    auto version = ZTApiInitService::apiVersionSignalWithVersion(ZTCommonUtil::appVersion());
    // The record is made global before compareVersion runs, because alertUpdateView reads it back
    // from Constant.
    version.subscribe(this, [this](const std::shared_ptr<ZTVersion>& record) {
        Constant::setGlobalVersion(record);
        compareVersion(record);
        // Stored once Init is on its way, in the background: the start does not wait for it.
        ZTSQLitManager::sharemanager().storeLater(*record, QStringLiteral("T_Verson"), 0,
                                                  QStringLiteral("verson"));
    });
    // No value handler here: this subscription only logs the failure and shows its text.
    version.subscribe(this, nullptr, [this](const platform::Error& error) {
        const QString reason = error.localizedDescription();
        platform::log(QStringLiteral(" apiVersionSignalWithVersion:%1").arg(reason));
        alertAccessError(reason);
    });
    ZTApiInitService::prepareInitConnection();
}

void ZTLauncherController::layout() {
    if (!isViewLoaded()) return;
    const int w = view()->width();
    const int h = view()->height();
    backImageView_->setGeometry(0, 0, w, h);
    // For a 320 x 568 view the indicator's 50 px square starts at (270, 518).
    actView()->setGeometry(w - kIndicatorSide, h - kIndicatorSide, kIndicatorSide, kIndicatorSide);
}

void ZTLauncherController::compareVersion(const std::shared_ptr<ZTVersion>& version) {
    // Compared as decimal numbers: 2.10 reads as 2.1 and is older than 2.9.
    const double app = Constant::appVersion();
    // Below minVersion forces an update, below lastVersion offers one, and otherwise the start
    // goes on. With min 1.0 and last 1.5, app 0.9 is forced, 1.2 is offered and 1.5 goes on.
    if (app < version->minVersion)
        alertForceUpdate();
    else if (app < version->lastVersion)
        alertUpdateView();
    else
        toIndexController();
}

void ZTLauncherController::openStore() {
    // The store's address comes from the configuration key "store/url".
    platform::URLOpener::shared().openURL(
        QUrl(platform::Config::shared().string(QStringLiteral("store/url"))));
}

// Over whatever the launcher presents already (a push's question that came while it waited):
// presented on the launcher itself the alert would be refused, and the start would wait for it.
void ZTLauncherController::presentOverAll(platform::ViewController* alert) {
    platform::ViewController* top = this;
    while (top->presentedViewController()) top = top->presentedViewController();
    top->presentViewController(alert, true);
}

void ZTLauncherController::alertForceUpdate() {
    // The only action opens the store; nothing here leads on to Init, so the start stops at this
    // alert.
    actView()->stopAnimating();
    auto* alert = new platform::AlertController(
        QStringLiteral("提示"), QStringLiteral("当前APP版本太低，请升级到最新版本。"));
    alert->addAction(QStringLiteral("确认"), platform::AlertAction::Style::Default, this,
                     [this] { openStore(); });
    presentOverAll(alert);
}

void ZTLauncherController::alertUpdateView() {
    const auto version = Constant::globalVersion();
    // Without a global record the offer shows 0.00; %.2f prints two decimals, so 1.5 shows as
    // v1.50.
    const double last = version ? version->lastVersion : 0.0;
    auto* alert = new platform::AlertController(
        QString(), QString::asprintf("发现新版本v%.2f 是否要去进行更新", last));
    // Cancel goes on to Init as if the version were current; confirm only opens the store.
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel, this,
                     [this] { toIndexController(); });
    alert->addAction(QStringLiteral("确认"), platform::AlertAction::Style::Default, this,
                     [this] { openStore(); });
    presentOverAll(alert);
}

void ZTLauncherController::toIndexController() {
    using ContextPtr = std::shared_ptr<ZTContext>;
    // The Init handler captures copies of both subjects and sends each context into one of them,
    // chosen by its logon flag.
    const platform::Subject<ContextPtr> signedIn;
    const platform::Subject<ContextPtr> signedOut;

    signedIn.signal().subscribe(this, [this](const ContextPtr& context) {
        actView()->stopAnimating();
        // Account and context become global before the window's root is swapped for the tabs.
        Constant::setGlobalAccount(context->account);
        Constant::setGlobalContext(context);
        if (auto* app = AppDelegate::shared()) app->setupRootController();
    });
    signedOut.signal().subscribe(this, [this](const ContextPtr&) {
        actView()->stopAnimating();
        // The service has ended the session (it expired, or the password changed elsewhere): an
        // offline start must not reopen it from the cache.
        ZTSQLitManager::sharemanager().forgetSignedInSessionLater();
        if (auto* app = AppDelegate::shared()) app->setupIndexController();
    });

    ZTApiInitService::apiInitSignal().subscribe(
        this,
        [signedIn, signedOut](const ContextPtr& context) {
            // Session id and context are stored for every Init result, signed in or not, before
            // the split.
            Constant::setSessionID(context->sessionID);
            Constant::setGlobalContext(context);
            (context->logon ? signedIn : signedOut).sendNext(context);
        },
        [this](const platform::Error& error) { alertAccessError(error.localizedDescription()); });

    // Turned off as soon as Init is subscribed, not when it answers.
    platform::Application::shared().setNetworkActivityIndicatorVisible(false);
}

void ZTLauncherController::alertAccessError(const QString& reason) {
    actView()->stopAnimating();
    // No action: the start cannot go on, and nothing closes the alert.
    auto* alert = new platform::AlertController(
        QStringLiteral("提示"),
        QStringLiteral("无法连接到网络，请检查网络配置   原因:%1").arg(reason));
    presentOverAll(alert);
}
