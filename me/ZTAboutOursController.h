#pragma once

#include <QString>

#include "platform/ui/screens/ViewController.h"
#include "platform/ui/web/WebView.h"

class ZTContext;

// The about page "关于我们": a fresh Init gives the page's address and the session id every
// later request carries; the page then shows full screen in a web view. The heads-up display
// is never left up: leaving or releasing the page dismisses it, and a failed Init or load
// ends in a toast.
class ZTAboutOursController : public platform::ViewController, public platform::WebViewDelegate {
    Q_OBJECT
public:
    explicit ZTAboutOursController(QObject* parent = nullptr);
    ~ZTAboutOursController() override;

    QString url() const { return url_; }
    // Null until Init has answered with a web address.
    platform::WebView* webView() const { return webView_; }

    // The text a failed Init or page shows.
    static QString failureText() { return QStringLiteral("访问网页错误,请检测您的网络"); }

    // --- web view delegate --------------------------------------------------------------------
    // Only web addresses are followed.
    bool shouldStartLoad(platform::WebView* webView, const QUrl& url, NavigationType type) override;
    void didStartLoad(platform::WebView* webView) override;
    void didFinishLoad(platform::WebView* webView) override;
    void didFailLoad(platform::WebView* webView, const platform::Error& error) override;

protected:
    void viewDidLoad() override;

private:
    void showContext(const std::shared_ptr<ZTContext>& context);
    void creatUI();
    void fail();

    QString url_;
    platform::WebView* webView_ = nullptr;
};
