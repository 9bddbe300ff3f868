// The web engine module: Qt WebEngine behind the plain interface of platform/ui/web/WebEngine.h. It
// is a shared library of its own, loaded when the first web view is made.
#include <QNetworkCookie>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>

#include "platform/ui/web/WebEngine.h"

namespace {

using platform::web::EngineEvents;
using platform::web::LoadResult;
using platform::web::Navigation;

Navigation navigation(QWebEnginePage::NavigationType type) {
    switch (type) {
        case QWebEnginePage::NavigationTypeLinkClicked:
            return Navigation::LinkClicked;
        case QWebEnginePage::NavigationTypeFormSubmitted:
            return Navigation::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward:
            return Navigation::BackForward;
        case QWebEnginePage::NavigationTypeReload:
            return Navigation::Reload;
        default:
            return Navigation::Other;
    }
}

LoadResult::Domain domain(QWebEngineLoadingInfo::ErrorDomain d) {
    switch (d) {
        case QWebEngineLoadingInfo::NoErrorDomain:
            return LoadResult::Domain::None;
        case QWebEngineLoadingInfo::DnsErrorDomain:
            return LoadResult::Domain::Dns;
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            return LoadResult::Domain::Http;
        default:
            return LoadResult::Domain::Other;
    }
}

QWebEngineProfile* sharedProfile() {
    // The default profile keeps nothing on disk, as a phone's per-app web view cache would not
    // outlive what the application writes itself.
    return QWebEngineProfile::defaultProfile();
}

// The headers the pages of one domain get (the service's session id), for every view.
struct DomainHeaders {
    QString domain;
    platform::web::Headers headers;

    bool holds(const QUrl& url) const {
        return !headers.isEmpty() && platform::web::isWithinDomain(url, domain);
    }
};

DomainHeaders& domainHeaders() {
    static DomainHeaders headers;
    return headers;
}

// Adds the domain's headers to each request that loads a page (the main frame) from the domain
// or a host under it, whatever started it: the first load, a link, a reload. Other
// requests get none: the parts of a page (pictures, scripts, frames) carry the session in the
// cookie, which the engine itself keeps to its domain, while a header given to a request stays
// with it through every redirect, to whatever host.
class DomainHeaderInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
        const DomainHeaders& domain = domainHeaders();
        if (!domain.holds(info.requestUrl())) return;
        for (const auto& [name, value] : domain.headers) info.setHttpHeader(name, value);
    }
};

// The page asks its view before every navigation.
class Page : public QWebEnginePage {
public:
    Page(QObject* parent, const EngineEvents& events)
        : QWebEnginePage(sharedProfile(), parent), events_(events) {}

    // Whether the view should not report this end of a load: the redirect refused below ends
    // with a stop that nobody asked for, while its target loads on.
    bool endsRefusedRedirect(const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || refusedRedirect_.isEmpty())
            return false;
        if (info.url() != refusedRedirect_) return false;
        refusedRedirect_.clear();
        return true;
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (isMainFrame) {
            // A redirect across the domain's edge: the engine follows a redirect with the
            // headers of the request that met it, and adds none on the way. So the redirect is
            // dropped and its target loaded as a page of its own: out of the domain without the
            // headers, into it with them (the cookie finds its way by itself).
            const bool crosses = type == NavigationTypeRedirect &&
                                 domainHeaders().holds(lastRequest_) != domainHeaders().holds(url);
            if (crosses) {
                refusedRedirect_ = url;
                QMetaObject::invokeMethod(
                    this, [this, url] { load(url); }, Qt::QueuedConnection);
                return false;
            }
        }
        const bool allowed =
            !events_.allowNavigation || events_.allowNavigation(url, navigation(type), isMainFrame);
        if (allowed && isMainFrame) lastRequest_ = url;
        return allowed;
    }

private:
    const EngineEvents& events_;
    QUrl lastRequest_;      // the page's newest request, the source of a redirect
    QUrl refusedRedirect_;  // a redirect dropped above, until its stop has passed
};

class View final : public platform::web::EngineView {
public:
    View(QWidget* parent, EngineEvents events) : events_(std::move(events)) {
        container_ = new QWidget(parent);
        view_ = new QWebEngineView(container_);
        page_ = new Page(container_, events_);
        // A page that fails to load stays blank: the engine's own error page speaks English to a
        // Chinese screen, which says what went wrong itself.
        page_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // A link of a scheme no page shows (a custom one, ssh:, smb:...) would start the desktop's
        // program for it: pages come from outside the application, and nothing is handed on.
        page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        view_->setPage(page_);
        auto* layout = new QVBoxLayout(container_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        QObject::connect(page_, &QWebEnginePage::loadStarted, container_, [this] {
            if (events_.started) events_.started();
        });
        QObject::connect(page_, &QWebEnginePage::loadProgress, container_, [this](int percent) {
            if (events_.progress) events_.progress(std::clamp(percent, 0, 100));
        });
        QObject::connect(page_, &QWebEnginePage::loadingChanged, container_,
                         [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
        QObject::connect(page_, &QWebEnginePage::titleChanged, container_,
                         [this](const QString& title) {
                             if (events_.titleChanged) events_.titleChanged(title);
                         });
    }
    ~View() override {
        // The page must go before its profile's users; the view does not own a page it was given.
        if (view_) view_->setPage(nullptr);
        delete page_.data();
        delete container_.data();
    }

    QWidget* widget() override { return container_; }
    QWidget* pageSurface() const override { return view_ ? view_->focusProxy() : nullptr; }
    void load(const QUrl& url, const platform::web::Headers& headers) override {
        QWebEngineHttpRequest request(url);
        for (const auto& h : headers) request.setHeader(h.first, h.second);
        page_->load(request);
    }
    void stop() override { page_->triggerAction(QWebEnginePage::Stop); }
    void reload() override { page_->triggerAction(QWebEnginePage::Reload); }
    bool canGoBack() const override { return page_->history()->canGoBack(); }
    void goBack() override { page_->history()->back(); }
    QUrl url() const override { return page_->url(); }
    QString title() const override { return page_->title(); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override {
        QPointer<QWidget> alive(container_);
        page_->runJavaScript(script, [alive, done = std::move(done)](const QVariant& result) {
            if (alive && done) done(result);
        });
    }

private:
    void loadingChanged(const QWebEngineLoadingInfo& info) {
        if (!events_.finished || page_->endsRefusedRedirect(info)) return;
        LoadResult result;
        switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                return;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                result.status = LoadResult::Status::Succeeded;
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                result.status = LoadResult::Status::Stopped;
                break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                result.status = LoadResult::Status::Failed;
                break;
        }
        result.domain = domain(info.errorDomain());
        result.errorCode = info.errorCode();
        result.errorString = info.errorString();
        result.url = info.url();
        events_.finished(result);
    }

    EngineEvents events_;
    QPointer<QWidget> container_;
    QPointer<QWebEngineView> view_;
    QPointer<Page> page_;
};

platform::web::EngineView* createView(QWidget* parent, EngineEvents events) {
    return new View(parent, std::move(events));
}

void setCookie(const QNetworkCookie& cookie) {
    sharedProfile()->cookieStore()->setCookie(cookie);
}

void deleteCookie(const QNetworkCookie& cookie) {
    sharedProfile()->cookieStore()->deleteCookie(cookie);
}

void setDomainHeaders(const QString& domain, const platform::web::Headers& headers) {
    domainHeaders() = {domain, headers};
    static const bool installed = [] {
        QWebEngineProfile* profile = sharedProfile();
        profile->setUrlRequestInterceptor(new DomainHeaderInterceptor(profile));
        return true;
    }();
    Q_UNUSED(installed);
}

const platform::web::Engine kEngine{&createView, &setCookie, &deleteCookie, &setDomainHeaders};

}  // namespace

extern "C" Q_DECL_EXPORT const void* zt_web_engine() {
    return &kEngine;
}
