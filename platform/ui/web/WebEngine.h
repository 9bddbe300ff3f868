#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;
class QNetworkCookie;

// What the web view needs of the web engine, and what the web engine module provides. The
// module (platform/modules/webengine) links Qt WebEngine; nothing else does, so the engine's
// libraries are loaded only when the first web view is made. Plain data crosses this line: the
// module knows nothing of the platform, and the platform nothing of the engine's types.
namespace platform::web {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Whether `url` is on `domain` or a host under it (http and https only). A leading dot of the
// domain is ignored; an empty domain holds nothing.
inline bool isWithinDomain(const QUrl& url, QString domain) {
    while (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
    const QString scheme = url.scheme().toLower();
    if (domain.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    const QString host = url.host().toLower();
    domain = domain.toLower();
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

// How a navigation came about, as the engine reports it.
enum class Navigation { LinkClicked, FormSubmitted, BackForward, Reload, Other };

// A finished, stopped or failed load.
struct LoadResult {
    enum class Status { Succeeded, Stopped, Failed } status = Status::Succeeded;
    enum class Domain { None, Dns, Http, Other } domain = Domain::None;
    int errorCode = 0;  // the engine's network error number (negative), or the HTTP status
    QString errorString;
    QUrl url;
};

// What the engine tells its view, on the main thread.
struct EngineEvents {
    std::function<bool(const QUrl& url, Navigation type, bool isMainFrame)> allowNavigation;
    std::function<void()> started;
    std::function<void(int percent)> progress;
    std::function<void(const LoadResult& result)> finished;
    std::function<void(const QString& title)> titleChanged;
};

// One page in a widget.
class EngineView {
public:
    virtual ~EngineView() = default;
    virtual QWidget* widget() = 0;
    // The widget the page itself is drawn in (inside widget()), null before the first page.
    virtual QWidget* pageSurface() const = 0;
    virtual void load(const QUrl& url, const Headers& headers) = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // done runs on the main thread with the script's result (invalid when it failed); it is
    // never called once the view is destroyed.
    virtual void runJavaScript(const QString& script,
                               std::function<void(const QVariant&)> done) = 0;
};

// The module's table of operations.
struct Engine {
    // A new view, made a child of parent.
    EngineView* (*createView)(QWidget* parent, EngineEvents events);
    // The engine's cookie store, kept in step with the shared HTTP cookie store.
    void (*setCookie)(const QNetworkCookie& cookie);
    void (*deleteCookie)(const QNetworkCookie& cookie);
    // Headers for every page loaded from `domain` or a host under it (see
    // WebView::setDomainHeaders); empty headers: none.
    void (*setDomainHeaders)(const QString& domain, const Headers& headers);
};

// The engine, loaded on first call; null when the module cannot be loaded.
const Engine* engine();

}  // namespace platform::web

// The module's one export.
extern "C" const void* zt_web_engine();
