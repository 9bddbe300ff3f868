#pragma once

#include <QString>

#include "platform/ui/screens/ViewController.h"
#include "platform/ui/web/WebView.h"

class QWidget;

namespace platform {
class Button;
class ImageView;
class Label;
class ProgressView;
}  // namespace platform

// The in-app web page: one address loaded with the user's session (the "SID" header on its pages
// and the "SID" cookie, both on the service's domain only), a top bar of its own with "返回"
// (back in the page's history) and "关闭", the page's title, a thin load-progress bar, and the
// offline picture once the phone turned out to have no internet connection. An address that
// contains "close" takes the screen off its navigation stack. Page views go to usage analytics
// under a name chosen by where the page was opened from.
class ZTWebViewController : public platform::ViewController, public platform::WebViewDelegate {
    Q_OBJECT
public:
    // index: the banner position the page was opened from (0 to 3, 4 for anything further), or
    // -1 to report the page view under pageName (a null pageName: no name).
    ZTWebViewController(const QString& url, qint64 index, const QString& pageName = QString(),
                        QObject* parent = nullptr);
    ~ZTWebViewController() override;

    QString url() const { return url_; }
    qint64 index() const { return index_; }
    QString pageName() const { return pageName_; }
    // The name page views are reported under.
    QString getPageName() const;

    platform::WebView* mainWebView() const { return mainWebView_; }
    platform::Label* titleLabel() const { return titleLabel_; }
    platform::ProgressView* progressView() const { return progressView_; }
    // The offline picture, once shown.
    platform::ImageView* errorImageView() const { return errorImage_; }

    void backAction();
    void exitBtn();
    void creatErrorImage();

    // Web view events.
    bool shouldStartLoad(platform::WebView* webView, const QUrl& url, NavigationType type) override;
    void didStartLoad(platform::WebView* webView) override;
    void didFinishLoad(platform::WebView* webView) override;
    void didFailLoad(platform::WebView* webView, const platform::Error& error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void layout();
    void closeSelf();

    QString url_;
    qint64 index_;
    QString pageName_;
    // A child of this screen's view, gone only as the screen itself goes (nothing of the screen
    // runs in between); the page calls back through its weak delegate.
    platform::WebView* mainWebView_ = nullptr;
    QWidget* navigationTopView_ = nullptr;
    platform::Button* backButton_ = nullptr;
    platform::Button* closeButton_ = nullptr;
    platform::Label* titleLabel_ = nullptr;
    platform::ProgressView* progressView_ = nullptr;
    platform::ImageView* errorImage_ = nullptr;
};
