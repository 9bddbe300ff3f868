#include "wifi/ZTWifiPageController.h"

#include <QCoreApplication>

#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiHomeService.h"
#include "core/ui/Look.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRedButton.h"
#include "home/ZTWebViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/VisibleTimer.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"

namespace {

// Layout of the page.
constexpr int kPromptTopPt = 25;
constexpr int kIconTopPt = 120;
constexpr int kIconWidthPt = 221;
constexpr int kIconHeightPt = 168;
constexpr int kButtonGapPt = 60;
// The connect and disconnect buttons: a form's sides and row height.
constexpr platform::ColumnMetrics kButtonRows{look::kWideInsetPt, look::kRowHeightPt};
// The prompt's lines: 39 points in, as tall as the text.
constexpr platform::ColumnMetrics kPromptRows{39, 0};
constexpr qsizetype kGuideLinkStart = 26;
constexpr qsizetype kGuideLinkLength = 6;
constexpr qint64 kTickMs = 1000;

}  // namespace

ZTWifiPageController::ZTWifiPageController(QObject* parent) : platform::ViewController(parent) {}

QString ZTWifiPageController::offlinePromptText() {
    return QStringLiteral("请点击\"连接互联网\"按钮，即刻享受\n互联网冲浪体验。阅读上网指南");
}

QString ZTWifiPageController::onlineTimeText(qint64 seconds) {
    const auto two = [](qint64 n) {
        return ZTCommonUtil::padRightWithLong(n, 2, QStringLiteral("0"));
    };
    return QStringLiteral("当前已经连接到互联网。\n连接时间 %1:%2:%3")
        .arg(two(seconds / 3600), two((seconds / 60) % 60), two(seconds % 60));
}

// The failure's readable text, never an error domain such as the transport's.
QString ZTWifiPageController::errorText(const platform::Error& error) {
    return QStringLiteral("%1-%2").arg(error.localizedDescription()).arg(error.code);
}

void ZTWifiPageController::viewDidLoad() {
    setupViews();
    bindSignal();
    if (isSignedIn()) {
        onlineSubject_.sendNext({});
    } else {
        offlineSubject_.sendNext({});
    }
}

void ZTWifiPageController::setupViews() {
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());

    promptView_ = new platform::Label(view());
    promptView_->setObjectName(QStringLiteral("promptView"));
    promptView_->setFont(platform::systemFont(look::kTitleFontPt));
    promptView_->setTextColor(look::hintTextColor());
    promptView_->setAlignment(Qt::AlignHCenter);
    promptView_->setNumberOfLines(0);
    // The state and the time online: a student reaches them with Tab, read as they stand then.
    platform::keyboard::setReadable(promptView_);
    supportLabel_ = new platform::Label(supportText(), view());
    supportLabel_->setObjectName(QStringLiteral("supportLabel"));
    supportLabel_->setFont(platform::systemFont(look::kCaptionFontPt));
    supportLabel_->setTextColor(Qt::gray);
    supportLabel_->setAlignment(Qt::AlignHCenter);
    // Shown from the first offline state on.
    supportLabel_->hide();
    wifiIconView_ =
        new platform::ImageView(platform::Image::named(QStringLiteral("wifi_disable")), view());
    wifiIconView_->setObjectName(QStringLiteral("wifiIconView"));
    wifiIconView_->setFixedSize(kIconWidthPt, kIconHeightPt);
    onlineButton_ = new ZTBlueButton(view());
    onlineButton_->setTitle(QStringLiteral("连接互联网"));
    offlineButton_ = new ZTRedButton(view());
    offlineButton_->setTitle(QStringLiteral("断开连接"));
    onlineButton_->hide();
    offlineButton_->hide();
    promptViewTapRecognizer_ = new platform::TapGesture(this);

    // The prompt and the support line sit in the band above the icon, whose top is fixed. One
    // of the two buttons shows at a time, in the same place.
    auto* band = new QWidget(view());
    platform::Column(band, kPromptRows)
        .gap(kPromptTopPt)
        .wide(promptView_)
        .gap(look::kSmallGapPt)
        .centred(supportLabel_)
        .end();
    platform::Column(view(), kButtonRows)
        .block(band, kIconTopPt)
        .centred(wifiIconView_)
        .gap(kButtonGapPt)
        .row(onlineButton_)
        .row(offlineButton_)
        .end();
}

void ZTWifiPageController::bindSignal() {
    connect(onlineButton_, &QAbstractButton::clicked, this, [this] { connectFlow(); });
    connect(offlineButton_, &QAbstractButton::clicked, this, [this] { disconnectFlow(); });
    connect(promptViewTapRecognizer_, &platform::TapGesture::recognized, this,
            [this] { promptViewClick(); });
    onlineSubject_.signal().subscribe(this, [this](platform::Unit) { online(); });
    offlineSubject_.signal().subscribe(this, [this](platform::Unit) { offline(); });
    countingSubject_.signal().subscribe(this, [this](platform::Unit) { counting(); });
    stopCountingSubject_.signal().subscribe(this, [this](platform::Unit) { stopCounting(); });
}

void ZTWifiPageController::offline() {
    wifiIconView_->setImage(platform::Image::named(QStringLiteral("wifi_disable")));
    offlineButton_->hide();
    setSignedIn(false);
    QTextCharFormat link;
    link.setForeground(Constant::themeColor());
    link.setFontUnderline(true);
    promptView_->setText(offlinePromptText());
    promptView_->setFormats({{kGuideLinkStart, kGuideLinkLength, link}});
    onlineButton_->show();
    stopCountingSubject_.sendNext({});
    promptViewTapRecognizer_->attach(promptView_);
    supportLabel_->show();
    portalBusy_ = false;
}

void ZTWifiPageController::online() {
    onlineButton_->hide();
    offlineButton_->show();
    wifiIconView_->setImage(platform::Image::named(QStringLiteral("wifi_enable")));
    promptViewTapRecognizer_->detach();
    countingSubject_.sendNext({});
    platform::announce(view(), promptView_->text());  // the state and the time, as shown
}

void ZTWifiPageController::counting() {
    if (countingOnlineTimer_) countingOnlineTimer_->deleteLater();
    // Owned by the page: it stops when the page closes.
    countingOnlineTimer_ = new platform::Timer(this, [this] { updatePromptView(); });
    // The time online is read from the clock, so it can rest while the page is out of sight and
    // still read right the moment it is back.
    platform::runWhileVisible(countingOnlineTimer_, view(), platform::OnShow::FireAtOnce);
    countingOnlineTimer_->start(kTickMs, true);
    updatePromptView();
}

void ZTWifiPageController::stopCounting() {
    if (countingOnlineTimer_) {
        countingOnlineTimer_->stop();
        countingOnlineTimer_->deleteLater();
    }
    countingOnlineTimer_ = nullptr;
    Constant::resetGlobalStartCoutingDate();
}

void ZTWifiPageController::updatePromptView() {
    // Only while counting: a tick never overwrites the offline prompt.
    if (!countingOnlineTimer_ || !countingOnlineTimer_->isStarted()) return;
    const qint64 seconds =
        Constant::getGlobalStartCountingDate().secsTo(platform::Clock::current().now());
    promptView_->setFormats({});
    promptView_->setText(onlineTimeText(seconds));
}

void ZTWifiPageController::promptViewClick() {
    push(new ZTWebViewController(guideAddress(), -1), true);
}

bool ZTWifiPageController::checkNetwork() {
    const QString ssid = networkName();
    if (ZTValidationService::validSSIDWithSSID(ssid)) return true;
    ZTHub::toast(QStringLiteral("请连接名为%1的WIFI").arg(ssid));
    return false;
}

bool ZTWifiPageController::checkPortalPassword(const QString& password) {
    if (ZTApiHomeService::isPortalPassword(password)) return true;
    ZTHub::toast(ZTApiHomeService::portalPasswordRefusal());
    return false;
}

void ZTWifiPageController::showSignInFailure(const platform::Error& error,
                                             const QString& actionTitle) {
    auto* alert = platform::AlertController::alertControllerWithTitle(QStringLiteral("连接失败"),
                                                                      errorText(error));
    alert->addAction(actionTitle, platform::AlertAction::Style::Cancel);
    presentViewController(alert, true);
}

void ZTWifiPageController::showSignedIn() {
    setSignedIn(true);
    onlineSubject_.sendNext({});
    portalBusy_ = false;
}

void ZTWifiPageController::signInAtPortal(const platform::Signal<QJsonValue>& login,
                                          std::function<void()> keep, std::function<void()> shown,
                                          std::function<void(const platform::Error&)> failed) {
    portalBusy_ = true;
    ZTHub::progress(this, QStringLiteral("连接上网中"));
    const auto signIn = login.flattenMap(&ZTApiHomeService::checkPortalSignIn).replay();
    signIn.subscribe(QCoreApplication::instance(),
                     [keep = std::move(keep), online = signedInSetter()](const QJsonValue&) {
                         keep();
                         online(true);
                     });
    signIn.subscribe(
        this,
        [this, shown = std::move(shown)](const QJsonValue&) {
            ZTHub::dismiss(this);
            showSignedIn();
            if (shown) shown();
        },
        [this, failed = std::move(failed)](const platform::Error& error) {
            portalBusy_ = false;
            ZTHub::dismiss(this);
            failed(error);
        });
}

void ZTWifiPageController::disconnectFlow() {
    if (portalBusy_ || !isSignedIn()) return;
    auto* alert = platform::AlertController::alertControllerWithTitle(
        QStringLiteral("提示"), QStringLiteral("是否断开网络"));
    alert->addAction(QStringLiteral("好"), platform::AlertAction::Style::Default, this,
                     [this] { signOutConfirmed(); });
    alert->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    presentViewController(alert, true);
}

void ZTWifiPageController::signOutConfirmed() {
    // The alert may have stayed open while the page changed.
    if (portalBusy_ || !isSignedIn()) return;
    portalBusy_ = true;
    ZTHub::progress(this, QStringLiteral("正在下线..."));
    // The portal's answer is not examined: any reply is a sign-out. The phone is off the portal
    // then, whether or not the page is still there (the student may go back while it is on its
    // way or while the message shows).
    const auto request = signOut().replay();
    request.subscribe(QCoreApplication::instance(),
                      [online = signedInSetter()](const QJsonValue&) { online(false); });
    request.subscribe(
        this,
        [this](const QJsonValue&) {
            // The page stays busy until it shows itself offline.
            ZTHub::success(
                QStringLiteral("下线成功"), 1, [this] { offlineSubject_.sendNext({}); }, this);
        },
        [this](const platform::Error& error) {
            portalBusy_ = false;
            ZTHub::toast(errorText(error));
        });
}
