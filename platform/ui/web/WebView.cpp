/*
 * Connects the WebView widget to a web engine that is loaded as a module. The constructor fetches
 * the engine's table of operations, mirrors cookies into it, hands it any domain headers set
 * earlier, and routes the engine's events into private handlers. Every navigation passes through
 * allowNavigation, which asks the delegate and the reachability monitor. Its `vetoed_` flag makes
 * the start, progress and stop events of a refused navigation stay silent. The `stops_` counter
 * turns a stopLoading call made during the delegate's answer into a refusal. Without an engine,
 * loads and scripts still answer, later and on the main thread, through dispatch::main.
 */
#include "platform/ui/web/WebView.h"

#include <QFocusEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Modules.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/web/WebEngine.h"

namespace platform {

namespace web {

// Returns whatever modules::load gives for this module name and export symbol, cast to the
// operations table.
const Engine* engine() {
    return static_cast<const Engine*>(
        modules::load(QStringLiteral("zt_webengine"), "zt_web_engine"));
}

}  // namespace web

namespace {

// Maps the engine's kinds one to one; FormResubmitted is never produced here, and anything
// unlisted becomes Other.
WebViewDelegate::NavigationType navigationType(web::Navigation type) {
    using T = WebViewDelegate::NavigationType;
    switch (type) {
        case web::Navigation::LinkClicked:
            return T::LinkClicked;
        case web::Navigation::FormSubmitted:
            return T::FormSubmitted;
        case web::Navigation::BackForward:
            return T::BackForward;
        case web::Navigation::Reload:
            return T::Reload;
        default:
            return T::Other;
    }
}

// Chromium's network error numbers to the phone platform's URL error codes.
qint64 urlErrorCode(const web::LoadResult& info) {
    // A DNS-domain failure counts as an unfound host whatever its error number; only other domains
    // go through the numeric table below.
    if (info.domain == web::LoadResult::Domain::Dns) return URLError::CannotFindHost;
    switch (info.errorCode) {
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

}  // namespace

namespace {

// The last values given to setDomainHeaders, kept so that an engine loaded later still receives
// them.
struct DomainHeaders {
    QString domain;
    WebView::Headers headers;
};

// A function-local static, built on first use, so its construction order does not depend on other
// globals.
DomainHeaders& domainHeaders() {
    static DomainHeaders headers;
    return headers;
}

// The engine once a web view has loaded it; until then the headers wait here.
const web::Engine* g_loadedEngine = nullptr;

}  // namespace

// Always stored, and forwarded only when an engine is already loaded. Called before any view
// exists, the headers wait until the first view's constructor passes them on.
void WebView::setDomainHeaders(const QString& domain, const Headers& headers) {
    domainHeaders() = {domain, headers};
    if (g_loadedEngine) g_loadedEngine->setDomainHeaders(domain, headers);
}

// `installed` is set only once the engine has loaded, so a call that found no module lets a later
// call try again. Current cookies are copied first, then later additions and removals follow
// through the storage's signals, which live as long as the storage.
void WebView::installCookieMirror() {
    static bool installed = false;
    if (installed) return;
    const web::Engine* engine = web::engine();
    if (!engine) return;
    installed = true;
    auto& storage = HTTPCookieStorage::shared();
    for (const QNetworkCookie& c : storage.cookies()) engine->setCookie(c);
    QObject::connect(&storage, &HTTPCookieStorage::cookieAdded, &storage,
                     [engine](const QNetworkCookie& c) { engine->setCookie(c); });
    QObject::connect(&storage, &HTTPCookieStorage::cookieRemoved, &storage,
                     [engine](const QNetworkCookie& c) { engine->deleteCookie(c); });
}

WebView::WebView(QWidget* parent) : QWidget(parent) {
    // The layout is made before the engine check, so a view without an engine is still an empty,
    // laid-out widget with `engine_` null.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const web::Engine* engine = web::engine();
    if (!engine) return;
    installCookieMirror();
    // Only the first view that gets the engine pushes the stored headers; after that,
    // setDomainHeaders forwards them itself.
    if (!g_loadedEngine) {
        g_loadedEngine = engine;
        engine->setDomainHeaders(domainHeaders().domain, domainHeaders().headers);
    }
    web::EngineEvents events;
    events.allowNavigation = [this](const QUrl& url, web::Navigation type, bool isMainFrame) {
        return allowNavigation(url, navigationType(type), isMainFrame);
    };
    events.started = [this] { onLoadStarted(); };
    events.progress = [this](int percent) {
        // A navigation that was refused (offline, say) may still report its progress: it shows
        // nothing, so the bar stays where the failure left it.
        if (vetoed_) return;
        // The engine reports whole percent: 45 becomes 0.45.
        progress_ = percent / 100.0f;
        emit progressChanged(progress_);
    };
    events.finished = [this](const web::LoadResult& result) { onLoadFinished(result); };
    events.titleChanged = [this](const QString& title) { emit titleChanged(title); };
    engine_.reset(engine->createView(this, std::move(events)));
    layout->addWidget(engine_->widget());
    keyboard::setTakesKeys(this);
}

void WebView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    QWidget* surface = pageSurface();
    if (!surface) return;
    const Qt::FocusReason reason = event->reason();
    // The page's surface gets the focus with the same reason, so the script below can tell Tab
    // from Shift+Tab.
    surface->setFocus(reason);
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return;
    // Come by Tab, the page's first link (or field) takes the focus, by Shift+Tab its last, as in
    // a browser; from there the engine's own Tab goes on through the page.
    static const QString kFocusEnd = QStringLiteral(
        "(function (last) {"
        "  var all = Array.prototype.filter.call(document.querySelectorAll("
        "    'a[href], area[href], button, input:not([type=hidden]), select, textarea,"
        "     [tabindex]:not([tabindex=\"-1\"]), [contenteditable=true]'),"
        "    function (e) { return !e.disabled && e.getClientRects().length > 0; });"
        "  if (all.length) all[last ? all.length - 1 : 0].focus();"
        "})(%1);");
    // The argument picks the last focusable element for Backtab and the first otherwise; the
    // script's result is ignored.
    engine_->runJavaScript(
        kFocusEnd.arg(reason == Qt::BacktabFocusReason ? QStringLiteral("true")
                                                       : QStringLiteral("false")),
        [](const QVariant&) {});
}

WebView::~WebView() {
    // The delegate is cleared before the engine view is torn down, so nothing the engine reports
    // while closing reaches it.
    delegate_ = nullptr;
    engine_.reset();
}

void WebView::onLoadStarted() {
    // The engine announces a start also for a navigation that was just refused.
    if (vetoed_) return;
    loading_ = true;
    progress_ = 0;
    emit progressChanged(progress_);
    if (delegate_) delegate_->didStartLoad(this);
}

bool WebView::allowNavigation(const QUrl& url, WebViewDelegate::NavigationType type,
                              bool isMainFrame) {
    // Only a main-frame navigation resets or sets `vetoed_`; a subframe's refusal leaves the
    // page's state alone.
    if (isMainFrame) vetoed_ = false;
    // Snapshot of the stop count. If the delegate calls stopLoading inside shouldStartLoad, the
    // count moves from 3 to 4 and the navigation is refused even though the delegate said yes.
    const quint64 stops = stops_;
    // Stopped while the delegate answered (its screen replaced by the answer): nothing loads.
    if (delegate_ && (!delegate_->shouldStartLoad(this, url, type) || stops != stops_)) {
        if (isMainFrame) vetoed_ = true;
        return false;
    }
    // Checked after the delegate, so the delegate is still asked about an offline request.
    if (isMainFrame && ReachabilityMonitor::shared().isNetworkDown()) {
        vetoed_ = true;
        failOffline(url);
        return false;
    }
    return true;
}

void WebView::failOffline(const QUrl& url) {
    QPointer<WebView> self(this);
    // Queued so that the failure arrives after allowNavigation has returned. `self` is checked
    // again after didStartLoad, because the delegate may destroy the view or let go of it there.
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

void WebView::onLoadFinished(const web::LoadResult& info) {
    using Status = web::LoadResult::Status;
    switch (info.status) {
        case Status::Succeeded:
            loading_ = false;
            // A successful load always ends at full progress.
            progress_ = 1;
            emit progressChanged(progress_);
            if (delegate_) delegate_->didFinishLoad(this);
            return;
        case Status::Stopped:
            loading_ = false;
            // A navigation the delegate refused is no failure; a load stopped otherwise is.
            if (vetoed_) {
                // The veto is consumed here, so the next stopped load is reported as a
                // cancellation again.
                vetoed_ = false;
                return;
            }
            if (delegate_)
                delegate_->didFailLoad(this, Error(kURLErrorDomain, URLError::Cancelled));
            return;
        case Status::Failed:
            loading_ = false;
            // A page the server answered with an error status is still a page, as the phone's
            // web view shows it.
            if (info.domain == web::LoadResult::Domain::Http) {
                if (delegate_) delegate_->didFinishLoad(this);
                return;
            }
            if (delegate_) {
                delegate_->didFailLoad(
                    this,
                    Error(kURLErrorDomain, urlErrorCode(info),
                          {{QStringLiteral("NSErrorFailingURLStringKey"), info.url.toString()},
                           {QStringLiteral("NSLocalizedDescription"), info.errorString}}));
            }
            return;
    }
}

void WebView::loadRequest(const QUrl& url, const Headers& headers) {
    // A new request clears any earlier veto, so this load's own events are reported.
    vetoed_ = false;
    if (engine_) {
        engine_->load(url, headers);
        return;
    }
    // No engine on this machine: the page fails as a load would, with a readable reason.
    QPointer<WebView> self(this);
    // Same queued pattern as failOffline, but with an unknown-error code; `loading_` stays false
    // throughout.
    dispatch::main(this, [self, url] {
        if (!self || !self->delegate_) return;
        self->delegate_->didStartLoad(self);
        if (!self || !self->delegate_) return;
        self->delegate_->didFailLoad(
            self,
            Error(kURLErrorDomain, URLError::Unknown,
                  {{QStringLiteral("NSErrorFailingURLStringKey"), url.toString()},
                   {QStringLiteral("NSLocalizedDescription"), QStringLiteral("无法显示网页")}}));
    });
}

void WebView::stopLoading() {
    // Counted even without an engine, so a navigation being allowed at that moment still sees the
    // change.
    ++stops_;
    if (engine_) engine_->stop();
}

void WebView::reload() {
    if (engine_) engine_->reload();
}

bool WebView::canGoBack() const {
    return engine_ && engine_->canGoBack();
}

void WebView::goBack() {
    if (canGoBack()) engine_->goBack();
}

QWidget* WebView::pageSurface() const {
    return engine_ ? engine_->pageSurface() : nullptr;
}

QUrl WebView::url() const {
    return engine_ ? engine_->url() : QUrl();
}

QString WebView::title() const {
    return engine_ ? engine_->title() : QString();
}

void WebView::evaluateJavaScript(const QString& script, const QObject* owner,
                                 std::function<void(const QVariant&)> done) {
    if (done) {
        // The wrapper checks `owner` at call time: a destroyed owner means the result is dropped.
        done = [guard = QPointer<const QObject>(owner), done = std::move(done)](const QVariant& v) {
            if (guard) done(v);
        };
    }
    if (!engine_) {
        // Without an engine the caller still gets an answer, an invalid QVariant, queued on the
        // main thread.
        if (done) dispatch::main(this, [done] { done(QVariant()); });
        return;
    }
    // The engine drops the answer once its view is gone, and the view goes with this one.
    engine_->runJavaScript(script, std::move(done));
}

}  // namespace platform
