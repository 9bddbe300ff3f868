#pragma once

#include <QString>

#include "pay/ZTPayController.h"
#include "platform/ui/screens/ViewController.h"
#include "platform/ui/web/WebView.h"

// The payment gate: the page an account that owes the service fee sees instead of the tabs. It
// shows the payment server's page "/Payment/Require" full screen and watches the addresses the
// page loads: one holding "close" hands over to the tabs, one holding "payment" opens the
// checkout for the trade type and order id it carries. Every load goes ahead, and the page
// loads afresh each time it comes back into sight, and when an order is paid after its checkout
// was left.
class ZTForidenWebViewController : public platform::ViewController,
                                   public platform::WebViewDelegate,
                                   public ZTPayControllerDelegate {
    Q_OBJECT
public:
    explicit ZTForidenWebViewController(QObject* parent = nullptr);
    ~ZTForidenWebViewController() override;

    platform::WebView* mainWebView() const { return mainWebView_; }

    // The address rules for one address the page is about to load; always true.
    bool requestEventProcess(const QString& address);

    bool shouldStartLoad(platform::WebView* webView, const QUrl& url, NavigationType type) override;
    void didStartLoad(platform::WebView* webView) override;
    void didFinishLoad(platform::WebView* webView) override;
    void didFailLoad(platform::WebView* webView, const platform::Error& error) override;

    void payControllerOrderPaidAfterLeaving() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadPage();
    void openCheckout(const QString& address);
    void offerNewAttempt();

    // A child of this screen's view, gone only as the screen itself goes (nothing of the screen
    // runs in between); the page calls back through its weak delegate.
    platform::WebView* mainWebView_ = nullptr;
    bool firstAppearance_ = true;
    quint64 loadsStarted_ = 0;  // the time limit belongs to the newest load
};
