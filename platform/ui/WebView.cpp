/*
 * Wraps a web engine view in a widget that reports loads to a WebViewDelegate in the phone
 * platform's terms. The page asks allowNavigation before each navigation, and the engine's start,
 * progress and loading-state signals become didStartLoad, progressChanged, didFinishLoad and
 * didFailLoad. The vetoed_ flag carries a main-frame refusal from allowNavigation to the start and
 * stopped signals that follow it, so the engine's own start and stop for that navigation are not
 * reported. Every view shares the default profile, whose cookie store mirrors HTTPCookieStorage.
 */
#include "platform/ui/WebView.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/ReachabilityMonitor.h"

namespace platform {

// The page asks its view before every navigation.
class WebPage : public QWebEnginePage {
public:
    WebPage(QWebEngineProfile* profile, WebView* owner)
        : QWebEnginePage(profile, owner), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // Returning false makes the engine skip the navigation.
        return owner_->allowNavigation(url, int(type), isMainFrame);
    }

private:
    WebView* owner_;
};

namespace {

// The type arrives as an int through allowNavigation. Engine kinds with no counterpart here, such
// as typed or redirected navigations, become Other.
WebViewDelegate::NavigationType navigationType(int type) {
    using T = WebViewDelegate::NavigationType;
    switch (QWebEnginePage::NavigationType(type)) {
        case QWebEnginePage::NavigationTypeLinkClicked:
            return T::LinkClicked;
        case QWebEnginePage::NavigationTypeFormSubmitted:
            return T::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward:
            return T::BackForward;
        case QWebEnginePage::NavigationTypeReload:
            return T::Reload;
        default:
            return T::Other;
    }
}

// Chromium's network error numbers to the phone platform's URL error codes.
qint64 urlErrorCode(const QWebEngineLoadingInfo& info) {
    // Any DNS-domain failure is CannotFindHost whatever its code; codes not listed below become
    // Unknown.
    if (info.errorDomain() == QWebEngineLoadingInfo::DnsErrorDomain)
        return URLError::CannotFindHost;
    switch (info.errorCode()) {
        case -106:
            return URLError::NotConnectedToInternet;  // ERR_INTERNET_DISCONNECTED
        case -105:                                    // ERR_NAME_NOT_RESOLVED
        case -137:
            return URLError::CannotFindHost;  // ERR_NAME_RESOLUTION_FAILED
        case -102:                            // ERR_CONNECTION_REFUSED
        case -104:                            // ERR_CONNECTION_FAILED
        case -109:
            return URLError::CannotConnectToHost;  // ERR_ADDRESS_UNREACHABLE
        case -7:                                   // ERR_TIMED_OUT
        case -118:
            return URLError::TimedOut;  // ERR_CONNECTION_TIMED_OUT
        case -3:
            return URLError::Cancelled;  // ERR_ABORTED
        case -100:                       // ERR_CONNECTION_CLOSED
        case -101:
            return URLError::NetworkConnectionLost;  // ERR_CONNECTION_RESET
        case -300:
            return URLError::BadURL;  // ERR_INVALID_URL
        case -301:                    // ERR_DISALLOWED_URL_SCHEME
        case -302:
            return URLError::UnsupportedURL;  // ERR_UNKNOWN_URL_SCHEME
        default:
            return URLError::Unknown;
    }
}

QWebEngineProfile* sharedProfile() {
    // The default profile keeps nothing on disk, as a phone's per-app web view cache would not
    // outlive what the application writes itself.
    return QWebEngineProfile::defaultProfile();
}

}  // namespace

void WebView::installCookieMirror() {
    // This is a function-level static, so only the first WebView sets up the mirror. All views
    // share one profile, and connecting again would apply each cookie twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QWebEngineCookieStore* store = sharedProfile()->cookieStore();
    auto& storage = HTTPCookieStorage::shared();
    // Cookies already stored are copied before connecting, so the web store starts with what the
    // application holds. Both connections use the store as context and end with it.
    for (const QNetworkCookie& c : storage.cookies()) store->setCookie(c);
    QObject::connect(&storage, &HTTPCookieStorage::cookieAdded, store,
                     [store](const QNetworkCookie& c) { store->setCookie(c); });
    QObject::connect(&storage, &HTTPCookieStorage::cookieRemoved, store,
                     [store](const QNetworkCookie& c) { store->deleteCookie(c); });
}

WebView::WebView(QWidget* parent) : QWidget(parent) {
    installCookieMirror();
    view_ = new QWebEngineView(this);
    page_ = new WebPage(sharedProfile(), this);
    view_->setPage(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        // The engine announces a start also for a navigation that was just refused.
        if (vetoed_) return;
        loading_ = true;
        progress_ = 0;
        emit progressChanged(progress_);
        if (delegate_) delegate_->didStartLoad(this);
    });
    connect(page_, &QWebEnginePage::loadProgress, this, [this](int percent) {
        // The percent is clamped, then scaled to 0..1; for example, 45 gives 0.45.
        progress_ = std::clamp(percent, 0, 100) / 100.0f;
        emit progressChanged(progress_);
    });
    connect(page_, &QWebEnginePage::loadingChanged, this, &WebView::onLoadingChanged);
    connect(page_, &QWebEnginePage::titleChanged, this, &WebView::titleChanged);
}

WebView::~WebView() {
    // Cleared first, so a signal the page sends while it is deleted reaches no delegate.
    delegate_ = nullptr;
    // The page must go before its profile's users; the view does not own a page it was given.
    view_->setPage(nullptr);
    delete page_;
}

bool WebView::allowNavigation(const QUrl& url, int type, bool isMainFrame) {
    // Each main-frame request starts with a clear flag. Subframe requests never touch it, so a
    // refused frame does not hide the main page's start or stop.
    if (isMainFrame) vetoed_ = false;
    if (delegate_ && !delegate_->shouldStartLoad(this, url, navigationType(type))) {
        if (isMainFrame) vetoed_ = true;
        return false;
    }
    // Only the main frame is checked against reachability. That refusal is reported by
    // failOffline, which sends its own start and failure.
    if (isMainFrame && ReachabilityMonitor::shared().isNetworkDown()) {
        vetoed_ = true;
        failOffline(url);
        return false;
    }
    return true;
}

void WebView::failOffline(const QUrl& url) {
    QPointer<WebView> self(this);
    // The report is deferred to the main queue, outside the engine's navigation callback. self is
    // checked again after didStartLoad because the delegate may drop itself or the view there.
    dispatch::main(this, [self, url] {
        if (!self || !self->delegate_) return;
        self->loading_ = false;
        self->delegate_->didStartLoad(self);
        if (!self || !self->delegate_) return;
        self->delegate_->didFailLoad(
            self, Error(kURLErrorDomain, URLError::NotConnectedToInternet,
                        {{QStringLiteral("NSErrorFailingURLStringKey"), url.toString()},
                         {QStringLiteral("NSLocalizedDescription"),
                          QStringLiteral("似乎已断开与互联网的连接。")}}));
    });
}

void WebView::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
        // Starts are handled by the loadStarted connection, which honours vetoed_.
        case QWebEngineLoadingInfo::LoadStartedStatus:
            return;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            loading_ = false;
            progress_ = 1;
            emit progressChanged(progress_);
            if (delegate_) delegate_->didFinishLoad(this);
            return;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            loading_ = false;
            // A navigation the delegate refused is no failure; a load stopped otherwise is.
            if (vetoed_) {
                // The flag is consumed here, so a later stop that was not refused counts as a
                // failure again.
                vetoed_ = false;
                return;
            }
            // A stop not caused by a refusal, such as one from stopLoading, fails with Cancelled.
            if (delegate_)
                delegate_->didFailLoad(this, Error(kURLErrorDomain, URLError::Cancelled));
            return;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            loading_ = false;
            // A page the server answered with an error status is still a page, as the phone's
            // web view shows it.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                if (delegate_) delegate_->didFinishLoad(this);
                return;
            }
            if (delegate_) {
                delegate_->didFailLoad(
                    this,
                    Error(kURLErrorDomain, urlErrorCode(info),
                          {{QStringLiteral("NSErrorFailingURLStringKey"), info.url().toString()},
                           {QStringLiteral("NSLocalizedDescription"), info.errorString()}}));
            }
            return;
    }
}

void WebView::loadRequest(const QUrl& url, const Headers& headers) {
    // A load asked for in code starts with a clear flag, before the page asks allowNavigation
    // about it.
    vetoed_ = false;
    QWebEngineHttpRequest request(url);
    for (const auto& h : headers) request.setHeader(h.first, h.second);
    page_->load(request);
}

void WebView::stopLoading() {
    page_->triggerAction(QWebEnginePage::Stop);
}

void WebView::reload() {
    page_->triggerAction(QWebEnginePage::Reload);
}

bool WebView::canGoBack() const {
    return page_->history()->canGoBack();
}

void WebView::goBack() {
    // Without back history this does nothing, so callers need not check canGoBack first.
    if (canGoBack()) page_->history()->back();
}

QUrl WebView::url() const {
    return page_->url();
}

QString WebView::title() const {
    return page_->title();
}

void WebView::evaluateJavaScript(const QString& script, std::function<void(const QVariant&)> done) {
    QPointer<WebView> self(this);
    // The result arrives later; the guard drops it if the view has been destroyed by then.
    page_->runJavaScript(script, [self, done = std::move(done)](const QVariant& result) {
        if (self && done) done(result);
    });
}

}  // namespace platform
