#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/foundation/Error.h"
#include "platform/foundation/Weak.h"

namespace platform {

namespace web {
class EngineView;
struct LoadResult;
}  // namespace web

class WebView;

// What a screen hears from its web view, all on the main thread.
class WebViewDelegate : public Trackable {
public:
    enum class NavigationType {
        LinkClicked,
        FormSubmitted,
        BackForward,
        Reload,
        FormResubmitted,
        Other
    };
    virtual ~WebViewDelegate() = default;
    // Asked for every request the view is about to load (the first one included); false refuses.
    virtual bool shouldStartLoad(WebView* webView, const QUrl& url, NavigationType type) {
        Q_UNUSED(webView);
        Q_UNUSED(url);
        Q_UNUSED(type);
        return true;
    }
    virtual void didStartLoad(WebView* webView) { Q_UNUSED(webView); }
    virtual void didFinishLoad(WebView* webView) { Q_UNUSED(webView); }
    // The error carries the phone platform's URL error codes (-1009: no internet connection).
    virtual void didFailLoad(WebView* webView, const Error& error) {
        Q_UNUSED(webView);
        Q_UNUSED(error);
    }
};

// The embedded web view, on Qt WebEngine (loaded with the first web view, see WebEngine.h). It
// loads a request with extra headers, lets its delegate allow or refuse each navigation, evaluates
// scripts, walks back in its history and reports start, progress, finish and failure. While the
// platform's reachability monitor says the network is down, loads fail at once with -1009 and
// nothing is sent. Cookies of the shared HTTP cookie store reach the engine's cookie store (see
// WebView::installCookieMirror). From the keyboard the page is one stop of the window, Tab and
// Shift+Tab going on through its links and out past the last, Return following a link.
class WebView : public QWidget {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Not owned; a delegate that is destroyed is never called again.
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
    WebViewDelegate* delegate() const { return delegate_.get(); }

    // A GET of url with the given extra headers. The engine keeps them through the load's
    // redirects, to any host: a session id goes through setDomainHeaders instead.
    void loadRequest(const QUrl& url, const Headers& headers = {});
    // Stops the load under way; a navigation the delegate is allowing at this moment is refused.
    void stopLoading();
    void reload();
    bool canGoBack() const;
    void goBack();
    bool isLoading() const { return loading_; }
    QUrl url() const;
    QString title() const;
    // Load progress of the current page, 0 to 1.
    float estimatedProgress() const { return progress_; }

    // Runs script in the page and hands its result to done on the main thread (an invalid
    // QVariant when it failed); dropped when the view or `owner` is gone first.
    void evaluateJavaScript(const QString& script, const QObject* owner,
                            std::function<void(const QVariant&)> done);

    // The widget the page is drawn in (for pictures of the screen), null without a page.
    QWidget* pageSurface() const;

    // Kept for screens that ask for it; the engine lays pages out at the view's width anyway.
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }
    bool scalesPageToFit() const { return scalesPageToFit_; }

    // Mirrors the shared HTTP cookie store into the web engine's cookie store (what is there now
    // and every later change). Done once, by the first web view; safe to call again.
    static void installCookieMirror();

    // Headers (a session id) that every web view sends with each page it loads from `domain` or
    // a host under it, and never to another host: a redirect out of the domain (or into it) is
    // followed as a load of its own, without them (or with them). The parts of a page (pictures,
    // scripts, frames) go without: they have the cookie, which keeps to its domain. Replaces the
    // headers set before; empty headers: none. Costs nothing before the first web view is made.
    static void setDomainHeaders(const QString& domain, const Headers& headers);

signals:
    void progressChanged(float progress);
    void titleChanged(const QString& title);

protected:
    // Focus given to the view goes on into the page, with its reason: Tab focuses the page's first
    // link, Shift+Tab its last.
    void focusInEvent(QFocusEvent* event) override;

private:
    bool allowNavigation(const QUrl& url, WebViewDelegate::NavigationType type, bool isMainFrame);
    void onLoadStarted();
    void onLoadFinished(const web::LoadResult& result);
    void failOffline(const QUrl& url);

    Weak<WebViewDelegate> delegate_;
    // Null when the engine could not be loaded: every load then fails with a readable error.
    std::unique_ptr<web::EngineView> engine_;
    bool loading_ = false;
    float progress_ = 0;
    bool scalesPageToFit_ = false;
    bool vetoed_ = false;
    quint64 stops_ = 0;
};

}  // namespace platform
