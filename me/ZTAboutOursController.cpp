#include "me/ZTAboutOursController.h"

#include "core/Constant.h"
#include "core/api/ZTApiInitService.h"
#include "core/model/ZTContext.h"
#include "core/ui/Look.h"
#include "core/ui/ZTHub.h"
#include "platform/net/WebAddress.h"
#include "platform/ui/layout/Column.h"

ZTAboutOursController::ZTAboutOursController(QObject* parent) : platform::ViewController(parent) {}

// The web view holds its delegate weakly and may already be gone with the view (a navigation
// controller deletes its views before the screens it holds); the progress closes with the screen.
ZTAboutOursController::~ZTAboutOursController() = default;

void ZTAboutOursController::viewDidLoad() {
    ZTHub::progress(this, QStringLiteral("请稍等"));
    look::setBackgroundColor(view(), Constant::darkGrayColor());
    setTitle(QStringLiteral("关于我们"));
    navigationItem()->setTitle(QStringLiteral("关于我们"));
    ZTApiInitService::apiInitSignal().subscribe(
        this, [this](const std::shared_ptr<ZTContext>& context) { showContext(context); },
        [this](const platform::Error&) { fail(); });
}

void ZTAboutOursController::showContext(const std::shared_ptr<ZTContext>& context) {
    // Every later request of the application carries this session; the global context stays.
    Constant::setSessionID(context->sessionID);
    url_ = context->aboutAddress;
    creatUI();
}

void ZTAboutOursController::creatUI() {
    const QUrl address(url_);
    if (!platform::isWebAddress(address)) {
        fail();
        return;
    }
    webView_ = new platform::WebView(view());
    webView_->setObjectName(QStringLiteral("aboutWebView"));
    webView_->setDelegate(this);
    platform::Column(view()).fill(webView_);
    // A plain request: the page gets no session header of its own.
    webView_->loadRequest(address);
}

void ZTAboutOursController::fail() {
    ZTHub::dismiss(this);
    ZTHub::toast(failureText());
}

bool ZTAboutOursController::shouldStartLoad(platform::WebView*, const QUrl& url, NavigationType) {
    return platform::isWebAddress(url);
}

void ZTAboutOursController::didStartLoad(platform::WebView*) {
    ZTHub::progress(this, QStringLiteral("加载中..."));
}

void ZTAboutOursController::didFinishLoad(platform::WebView*) {
    ZTHub::dismiss(this);
}

void ZTAboutOursController::didFailLoad(platform::WebView*, const platform::Error&) {
    fail();
}
