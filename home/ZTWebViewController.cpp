#include "home/ZTWebViewController.h"

#include <QEvent>
#include <QUrl>

#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/ui/Look.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/WebAddress.h"
#include "platform/services/Analytics.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/layout/FollowGeometry.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"

namespace {
// The page's own bar: the buttons stand 7 points above its bottom, 5 points from the left edge
// and from each other; the title's left edge is 80 points right of the close button's, it keeps
// the narrow inset from the right edge and ends 13 points above the bar's bottom. The progress
// line lies along the bar's bottom, over the page.
constexpr int kTopBarHeightPt = 64;
constexpr int kButtonBottomPt = 7;
constexpr int kButtonGapPt = 5;
constexpr int kTitleLeftPt = 80;
constexpr int kTitleBottomPt = 13;
constexpr int kProgressHeightPt = 3;

void setActivityIndicator(bool on) {
    platform::Application::shared().setNetworkActivityIndicatorVisible(on);
}
}  // namespace

ZTWebViewController::ZTWebViewController(const QString& url, qint64 index, const QString& pageName,
                                         QObject* parent)
    : platform::ViewController(parent), url_(url), index_(index), pageName_(pageName) {
    // The session cookie must be in the shared store before the page asks for anything.
    ZTCommonUtil::configCookie();
}

ZTWebViewController::~ZTWebViewController() {
    setActivityIndicator(false);
}

QString ZTWebViewController::getPageName() const {
    if (index_ == -1) return pageName_;
    const qint64 banner = index_ >= 0 && index_ <= 3 ? index_ : 4;
    return QStringLiteral("点击的是第%1张轮播图").arg(banner);
}

void ZTWebViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // Named by what the student chose (a news title, an entry's name), heard as the page comes;
    // a page opened from a slide is named by its own title once that is known.
    if (index_ == -1) setAccessibleTitle(pageName_);
    QWidget* root = view();

    navigationTopView_ = new QWidget(root);
    navigationTopView_->setObjectName(QStringLiteral("navigationTopView"));
    look::setBackgroundColor(navigationTopView_, Constant::themeColor());

    auto makeButton = [this](const QString& title) {
        auto* b = new platform::Button(navigationTopView_);
        b->setTitle(title);
        b->setTitleColor(Qt::white);
        b->resize(b->sizeHint());
        return b;
    };
    backButton_ = makeButton(QStringLiteral("返回"));
    connect(backButton_, &QAbstractButton::clicked, this, [this] { backAction(); });
    closeButton_ = makeButton(QStringLiteral("关闭"));
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { exitBtn(); });
    // Escape leaves the page, as "关闭" does ("返回" goes back within the page's history).
    platform::keyboard::setBackButton(closeButton_);

    titleLabel_ = new platform::Label(navigationTopView_);
    titleLabel_->setObjectName(QStringLiteral("webTitle"));
    titleLabel_->setTextColor(Qt::white);

    // The address as given; the session goes with it when it is the service's (configCookie). It
    // comes from outside (a news item, a slide, a push): only a web address is loaded, never a
    // local file.
    const QUrl address(url_);

    mainWebView_ = new platform::WebView(root);
    mainWebView_->setObjectName(QStringLiteral("mainWebView"));
    mainWebView_->setDelegate(this);
    mainWebView_->setScalesPageToFit(true);
    if (platform::isWebAddress(address)) mainWebView_->loadRequest(address);

    progressView_ = new platform::ProgressView(root);
    progressView_->setObjectName(QStringLiteral("webProgress"));
    progressView_->setTintColor(Qt::yellow);
    connect(mainWebView_, &platform::WebView::progressChanged, progressView_,
            [this](float p) { progressView_->setProgress(p); });

    platform::followGeometry({root}, this, [this] { layout(); });
}

void ZTWebViewController::layout() {
    if (!isViewLoaded()) return;
    const int w = view()->width();
    const int h = view()->height();
    navigationTopView_->setGeometry(0, 0, w, kTopBarHeightPt);
    backButton_->move(kButtonGapPt, kTopBarHeightPt - kButtonBottomPt - backButton_->height());
    closeButton_->move(backButton_->geometry().right() + 1 + kButtonGapPt,
                       kTopBarHeightPt - kButtonBottomPt - closeButton_->height());
    const int titleX = closeButton_->x() + kTitleLeftPt;
    // One line of the label's font, whatever the title is now (it arrives after each load).
    const int titleH = titleLabel_->fontMetrics().height();
    titleLabel_->setGeometry(titleX, kTopBarHeightPt - kTitleBottomPt - titleH,
                             std::max(0, w - titleX - look::kNarrowInsetPt), titleH);
    mainWebView_->setGeometry(0, kTopBarHeightPt, w, std::max(0, h - kTopBarHeightPt));
    progressView_->setGeometry(0, kTopBarHeightPt - kProgressHeightPt, w, kProgressHeightPt);
    if (errorImage_)
        errorImage_->setGeometry(0, kTopBarHeightPt, w, std::max(0, h - kTopBarHeightPt));
    progressView_->raise();
}

void ZTWebViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, true);
    platform::Analytics::shared().beginLogPageView(getPageName());
}

void ZTWebViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    setActivityIndicator(false);
    platform::Analytics::shared().endLogPageView(getPageName());
}

void ZTWebViewController::backAction() {
    if (mainWebView_ && mainWebView_->canGoBack()) mainWebView_->goBack();
}

void ZTWebViewController::exitBtn() {
    closeSelf();
}

void ZTWebViewController::closeSelf() {
    // Only a page on top of a navigation stack can leave it; as the window's root (a push
    // message) there is nowhere to go back to.
    auto* nav = navigationController();
    if (!nav || nav->topViewController() != this) return;
    if (nav->viewControllers().size() < 2) return;
    nav->popViewController(true);
}

bool ZTWebViewController::shouldStartLoad(platform::WebView*, const QUrl& url, NavigationType) {
    if (url.toString(QUrl::FullyEncoded).contains(QLatin1String("close"))) closeSelf();
    return true;
}

void ZTWebViewController::didStartLoad(platform::WebView*) {
    setActivityIndicator(true);
}

void ZTWebViewController::didFinishLoad(platform::WebView* webView) {
    setActivityIndicator(false);
    webView->evaluateJavaScript(QStringLiteral("document.title"), this,
                                [this](const QVariant& title) {
                                    if (titleLabel_) titleLabel_->setText(title.toString());
                                    if (view()->accessibleName().isEmpty())
                                        setAccessibleTitle(title.toString());
                                });
    // Keep the engine from caching pages, images and offline applications for the pages that
    // follow.
    auto& defaults = platform::UserDefaults::standard();
    defaults.setValue(QStringLiteral("WebKitCacheModelPreferenceKey"), 0);
    defaults.setValue(QStringLiteral("WebKitDiskImageCacheEnabled"), false);
    defaults.setValue(QStringLiteral("WebKitOfflineWebApplicationCacheEnabled"), false);
    defaults.synchronize();
}

void ZTWebViewController::didFailLoad(platform::WebView*, const platform::Error& error) {
    setActivityIndicator(false);
    platform::log(error.debugString());
    if (error.code == platform::URLError::NotConnectedToInternet) creatErrorImage();
    if (progressView_) progressView_->setProgress(0);
}

void ZTWebViewController::creatErrorImage() {
    // One picture is enough: it stays for the life of the screen whatever loads later.
    if (errorImage_) return;
    errorImage_ =
        new platform::ImageView(platform::Image::named(QStringLiteral("webErrorImage")), view());
    errorImage_->setObjectName(QStringLiteral("webErrorImage"));
    errorImage_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    errorImage_->show();
    layout();
}
