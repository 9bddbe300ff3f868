#include "pay/ZTForidenWebViewController.h"

#include <QApplication>

#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/ui/Look.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRootSwitches.h"
#include "pay/PaySettings.h"
#include "pay/ZTPayController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/URLErrors.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"

ZTForidenWebViewController::ZTForidenWebViewController(QObject* parent)
    : platform::ViewController(parent) {
    // The session cookie must be in the shared store before the page asks for anything.
    ZTCommonUtil::configCookie();
}

ZTForidenWebViewController::~ZTForidenWebViewController() = default;

void ZTForidenWebViewController::viewDidLoad() {
    look::setBackgroundColor(view(), Qt::white);

    mainWebView_ = new platform::WebView(view());
    mainWebView_->setObjectName(QStringLiteral("mainWebView"));
    mainWebView_->setDelegate(this);
    // The page has no bar: the screen is named by the page's title once the page tells it, and
    // heard then when the focus still rests where the screen's arrival put it, on the whole page.
    connect(mainWebView_, &platform::WebView::titleChanged, this, [this](const QString& title) {
        const bool unheard =
            view()->accessibleName().isEmpty() && QApplication::focusWidget() == mainWebView_;
        setAccessibleTitle(title);
        if (unheard && !title.isEmpty()) view()->setFocus(Qt::OtherFocusReason);
    });
    mainWebView_->setGeometry(0, 0, qRound(Constant::screenWidth()),
                              qRound(Constant::screenHeight()));
    loadPage();
}

// The page's address; it carries the session id as header "SID" and cookie (none when no
// session is stored), as every page of the service's domain does (configCookie).
void ZTForidenWebViewController::loadPage() {
    platform::log(QStringLiteral("sid-%1").arg(platform::masked(Constant::sessionID())));
    mainWebView_->loadRequest(QUrl(pay::serverAddress(QStringLiteral("/Payment/Require"))));
}

void ZTForidenWebViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // The bar is hidden for the first sight only; after the checkout it stays as that left it.
    if (firstAppearance_) {
        firstAppearance_ = false;
        if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    }
    mainWebView_->reload();
}

bool ZTForidenWebViewController::shouldStartLoad(platform::WebView*, const QUrl& url,
                                                 NavigationType) {
    return requestEventProcess(url.toString(QUrl::FullyEncoded));
}

bool ZTForidenWebViewController::requestEventProcess(const QString& address) {
    platform::log(address);
    // Both rules look at the whole address, case-sensitively, and act independently.
    if (address.contains(QLatin1String("close"))) {
        ZTRootSwitches::setRootController();
    }
    if (address.contains(QLatin1String("payment"))) openCheckout(address);
    return true;
}

// ".../payment?a=X&b=Y": the trade type is the text after the first "=" up to its "&", the
// order id all between the second and the third "=". Without two "=" there is nothing to pay.
void ZTForidenWebViewController::openCheckout(const QString& address) {
    const QStringList pieces = address.split(QLatin1Char('='));
    if (pieces.size() < 3) {
        platform::log(QStringLiteral("payment address without trade type and order id"));
        return;
    }
    auto* checkout = new ZTPayController();
    checkout->setType(pieces.at(1).section(QLatin1Char('&'), 0, 0));
    checkout->setOrderID(pieces.at(2));
    checkout->setDelegate(this);
    push(checkout, true);
}

// The page loaded again as the checkout left, while the order was still being paid: it shows the
// fee owed until it loads once more. Out of sight it loads anyway when it comes back.
void ZTForidenWebViewController::payControllerOrderPaidAfterLeaving() {
    if (isShowing()) mainWebView_->reload();
}

void ZTForidenWebViewController::didStartLoad(platform::WebView*) {
    ZTHub::progress(this, QStringLiteral("加载中..."));
    // The web engine waits for a server that never answers as long as it stays connected; the
    // page gives up when the HTTP client would, so the progress display never blocks the only
    // screen of a student who owes the fee.
    const quint64 load = ++loadsStarted_;
    platform::after(platform::HTTPSessionManager::kDefaultTimeoutMs, this, [this, load] {
        if (load != loadsStarted_ || !mainWebView_->isLoading()) return;
        mainWebView_->stopLoading();
        ZTHub::dismiss(this);
        if (isShowing()) offerNewAttempt();
    });
}

void ZTForidenWebViewController::didFinishLoad(platform::WebView*) {
    ZTHub::dismiss(this);
}

void ZTForidenWebViewController::didFailLoad(platform::WebView*, const platform::Error& error) {
    ZTHub::dismiss(this);
    // A stopped load is no failure: one stopped for a newer one (a reload, a link) shows that
    // one's progress as it starts, and one that ended with nothing to show leaves the page as
    // it is.
    if (error.code == platform::URLError::Cancelled) return;
    platform::log(error.debugString());
    if (isShowing()) offerNewAttempt();
}

// The page stays usable after a failed load: the person may load it again.
void ZTForidenWebViewController::offerNewAttempt() {
    auto* alert = new platform::AlertController(QStringLiteral("提示"),
                                                QStringLiteral("页面加载失败，请检查网络后重试。"));
    // Bound to the page: the new attempt is dropped with it.
    alert->addAction(QStringLiteral("重新加载"), platform::AlertAction::Style::Default,
                     mainWebView_, [this] { loadPage(); });
    presentViewController(alert, true);
}
