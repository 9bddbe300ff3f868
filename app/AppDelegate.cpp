#include "app/AppDelegate.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

#include "app/MainStoryboard.h"
#include "app/PrerenderedPictures.h"
#include "app/ZTRootViewController.h"
#include "core/Constant.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTAccount.h"
#include "core/ui/UIImageCommon.h"
#include "core/ui/ZTRootSwitches.h"
#include "home/ZTWebViewController.h"
#include "pay/LocalPayHandler.h"
#include "pay/ZTForidenWebViewController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/image/ImageCache.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/WebAddress.h"
#include "platform/services/Analytics.h"
#include "platform/services/PaymentClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/WeChat.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ScreenFactory.h"
#include "platform/ui/screens/Window.h"

namespace {
// The scheme the payment client comes back to the application through.
const QString kPaymentScheme = QStringLiteral("kovari");
const QString kPageMode = QStringLiteral("2");
// How long after its first frame a start that stays on the launcher waits for the registrations.
constexpr int kRegistrationsAfterLauncherMs = 1000;
}  // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {}

AppDelegate::~AppDelegate() {
    auto& app = platform::Application::shared();
    if (app.delegate() == this) app.setDelegate(nullptr);
    platform::PushClient::shared().setReceiver(nullptr, {});
    delete window_.data();
}

AppDelegate* AppDelegate::shared() {
    return dynamic_cast<AppDelegate*>(platform::Application::shared().delegate());
}

AppDelegate* AppDelegate::launch(const QVariantMap& launchOptions) {
    registerMainStoryboard();
    registerPrerenderedPictures();
    auto* delegate = new AppDelegate();
    delegate->window_ = new platform::Window(
        QSize(qRound(Constant::screenWidth()), qRound(Constant::screenHeight())));
    // What a screen reader calls the window.
    delegate->window_->setWindowTitle(QStringLiteral("禾朗校园"));
    Constant::setKeyWindow(delegate->window_);
    auto& app = platform::Application::shared();
    app.setDelegate(delegate);
    ZTRootSwitches::install(delegate, {[delegate] { delegate->setupRootController(); },
                                       [delegate] { delegate->setRootController(); },
                                       [delegate] { delegate->setupIndexController(); }});
    app.launch(launchOptions);
    if (delegate->window_) {
        delegate->window_->setRootViewController(
            platform::ScreenFactory::instantiateInitial(QStringLiteral("Main")));
        delegate->window_->makeKeyAndVisible();
    }
    return delegate;
}

// --- root switches ----------------------------------------------------------------------------

void AppDelegate::setRoot(platform::ViewController* root) {
    if (!root) return;
    // The window takes the root; without one the new root has nobody to own it.
    if (!window_) {
        delete root;
        return;
    }
    window_->setRootViewController(root);
    if (registrationsPrepared_) return;
    // The first screen after the launcher is up once this frame is painted; the tabs once Home's
    // first frame with its news rows is (and at the latest a second after the launcher's first
    // frame, see didFinishLaunching).
    if (auto* tabs = qobject_cast<ZTRootViewController*>(root))
        connect(tabs, &ZTRootViewController::firstContentPainted, this,
                &AppDelegate::prepareRegistrations);
    else
        window_->afterNextFrame(this, [this] { prepareRegistrations(); });
}

void AppDelegate::setupIndexController() {
    // Signed out: the pictures the session's screens asked for are no longer waited for, and
    // their decodings still queued are not done.
    platform::ImageCache::shared().dropPending();
    setRoot(
        platform::ScreenFactory::instantiateScene(QStringLiteral("Main"), QStringLiteral("index")));
}

void AppDelegate::setupRootController() {
    const auto account = Constant::globalAccount();
    if (account && account->requirePayment())
        setRoot(new platform::NavigationController(new ZTForidenWebViewController()));
    else
        setRoot(new ZTRootViewController());
}

void AppDelegate::setRootController() {
    setRoot(new ZTRootViewController());
}

// --- launch -----------------------------------------------------------------------------------

bool AppDelegate::didFinishLaunching(const QVariantMap& options) {
    // What the first screens will read is made ready on a thread of its own while the launcher
    // draws and waits for its replies: the reply cache's file and tables (a reply stored before
    // the network watcher's first report must find them; on a first start making them waits for
    // the disk) and the font list (the first text). Each is made once for the process, under its
    // own lock, so a use on the main thread that comes first simply does the work itself; the
    // launcher's stores meanwhile wait for the file without holding up the main thread. On a
    // first start the file is made only after the first screen has been painted (with the
    // registrations): making it there slowed the main thread's start by a tenth.
    const bool cacheMadeLater = ZTSQLitManager::sharemanager().holdCreation();
    preparing_.setMaxThreadCount(1);
    preparing_.start([cacheMadeLater] {
        if (!cacheMadeLater) ZTSQLitManager::sharemanager().open();
        platform::preloadFontDatabase();
    });
    // The small 3.5-inch screen keeps fewer pictures around.
    if (Constant::screenHeight() == 480) {
        platform::ImageCache::shared().setMemoryCostLimit(10485760);
        platform::ImageCache::shared().setDiskSizeLimit(104857600);
    }
    setupCustomNavigation();
    installLocalPayHandler();
    platform::WeChat::shared().registerApp(QString(), QStringLiteral("pelvorima"));
    platform::Application::shared().setIconBadgeNumber(0);

    platform::PushClient::shared().setReceiver(
        this, [this](const QVariantMap& payload) { didReceiveRemoteNotification(payload, {}); });

    // The registrations (push, analytics, the network watcher) wait until the first screen after
    // the launcher has been painted, for the tabs until Home has painted its news rows (setRoot):
    // none of them is needed to show it, and the watcher's libraries (GLib's GIO, D-Bus) are
    // loaded meanwhile. A start that stays on the
    // launcher (an alert, a slow reply) has them a second after its first frame. A request that
    // fails before the watcher starts (the launcher's, offline) is judged once it has, on what
    // the platform says, and asks for the start at once.
    launchOptions_ = options;
    platform::ReachabilityMonitor::shared().holdJudgementsUntilStarted(
        this, [this] { prepareRegistrations(); });
    window_->afterFirstPaint(this, [this] {
        QTimer::singleShot(kRegistrationsAfterLauncherMs, this, [this] { prepareRegistrations(); });
    });
    return true;
}

void AppDelegate::prepareRegistrations() {
    if (registrationsPrepared_) return;
    registrationsPrepared_ = true;
    // The watcher's libraries load on the preparing thread; the registrations stay on the main
    // thread (the monitor and the clients are main-thread objects, and the watcher reports there).
    preparing_.start([this] {
        platform::ReachabilityMonitor::preloadBackendLibraries();
        platform::dispatch::main(this, [this] { registerLaunchServices(); });
        ZTSQLitManager::sharemanager().open();  // made now on a first start
        // A desktop application never goes to the background, where the phone trimmed the
        // cache: it is trimmed here, once the first screen is up, and again at quit.
        ZTSQLitManager::sharemanager().clearCache();
    });
}

void AppDelegate::registerLaunchServices() {
    auto& push = platform::PushClient::shared();
    push.resetBadge();
    analyticsTrack();
    ZTSQLiteTool::shareTool().testNet();
    push.registerForRemoteNotificationTypes(
        platform::PushClient::Badge | platform::PushClient::Sound | platform::PushClient::Alert);
    push.setupWithLaunchOptions(launchOptions_);
}

void AppDelegate::setupCustomNavigation() {
    auto& look = platform::NavigationBar::appearance();
    look.backgroundImage = UIImageCommon::imageWithColor(Constant::themeColor());
    look.titleColor = QColor(255, 255, 255);
    look.tintColor = QColor(255, 255, 255);
}

void AppDelegate::analyticsTrack() {
    // The analytics client never learns who uses the application: no session id, no account.
    platform::AnalyticsOptions options;
    options.crashReporting = false;
    options.appVersion = QCoreApplication::applicationVersion();
    options.reportPolicy = 0;
    options.channelID = QString();
    options.encryption = true;
    options.backgroundTask = true;
    platform::Analytics::shared().startWithAppKey(
        platform::Config::shared().string(QStringLiteral("analytics/key")), options);
}

// --- life cycle -------------------------------------------------------------------------------

void AppDelegate::didEnterBackground() {
    ZTSQLitManager::sharemanager().clearCache();
}

void AppDelegate::willEnterForeground() {
    platform::Application::shared().setIconBadgeNumber(0);
    platform::PushClient::shared().resetBadge();
}

void AppDelegate::willTerminate() {
    platform::Application::shared().setIconBadgeNumber(0);
    platform::PushClient::shared().resetBadge();
    ZTSQLitManager::sharemanager().clearCache();
}

bool AppDelegate::openURL(const QUrl& url) {
    // Only the payment client comes back through a URL; anything else is not ours to pass on.
    if (url.scheme().compare(kPaymentScheme, Qt::CaseInsensitive) != 0) {
        platform::log(
            QStringLiteral("openURL: not a payment result, ignored: %1").arg(url.scheme()));
        return false;
    }
    platform::PaymentClient::shared().processOrderWithPaymentResult(
        url, [](const QVariantMap& result) {
            platform::log(QStringLiteral("result = %1")
                              .arg(QString::fromUtf8(QJsonDocument::fromVariant(result).toJson(
                                  QJsonDocument::Indented))));
        });
    return true;
}

bool AppDelegate::shouldAllowExtensionPointIdentifier(const QString&) const {
    return false;
}

// --- push notifications -----------------------------------------------------------------------

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
    platform::PushClient::shared().registerDeviceToken(deviceToken);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& payload) {
    platform::PushClient::shared().handleRemoteNotification(payload);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& payload,
                                               std::function<void(FetchResult)> completion) {
    platform::log(QStringLiteral("userInfo--%1")
                      .arg(QString::fromUtf8(
                          QJsonDocument::fromVariant(payload).toJson(QJsonDocument::Compact))));
    mode_ = payload.value(QStringLiteral("Mode")).toString();
    const QString address = payload.value(QStringLiteral("Address")).toString();

    switch (platform::Application::shared().state()) {
        case platform::Application::State::Inactive:
            // The user opened the notification: the page replaces whatever was the root.
            if (mode_ == kPageMode) openNotificationPage(address);
            break;
        case platform::Application::State::Active:
            if (mode_ == kPageMode && window_) {
                const QString message = payload.value(QStringLiteral("aps"))
                                            .toMap()
                                            .value(QStringLiteral("alert"))
                                            .toString();
                auto* alert = new platform::AlertController(QStringLiteral("温馨提示"), message);
                alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel, this,
                                 [this] { alertViewClickedButtonAtIndex(0); });
                alert->addAction(QStringLiteral("确定"), platform::AlertAction::Style::Default,
                                 this, [this] { alertViewClickedButtonAtIndex(1); });
                if (platform::ViewController* top = window_->topViewController())
                    top->presentViewController(alert, true);
                else
                    delete alert;
                notUrl_ = address;
            }
            break;
        case platform::Application::State::Background:
        case platform::Application::State::NotRunning:
            break;
    }

    platform::PushClient::shared().handleRemoteNotification(payload);
    if (completion) completion(FetchResult::NewData);
}

void AppDelegate::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex == 1 && mode_ == kPageMode) openNotificationPage(notUrl_);
}

void AppDelegate::openNotificationPage(const QString& address) {
    // A push names the page; only web addresses are opened.
    if (!platform::isWebAddress(QUrl(address))) {
        platform::log(QStringLiteral("push: not a web address, nothing opened"));
        return;
    }
    setRoot(new ZTWebViewController(address, -1, QString()));
}
