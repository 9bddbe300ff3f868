#pragma once

#include <QJsonValue>
#include <functional>

#include "platform/foundation/Error.h"
#include "platform/reactive/Signal.h"
#include "platform/ui/screens/ViewController.h"

class ZTBlueButton;
class ZTRedButton;
namespace platform {
class ImageView;
class Label;
class TapGesture;
class Timer;
}  // namespace platform

// What the two campus WiFi pages share: whether the phone is signed in at the page's captive
// portal, the connect and disconnect buttons, the offline prompt with its guide link, the
// online time counted every second from the start date both pages share, and the sign-out.
// Each page adds its own network, portal, credentials and the look of its appearance.
class ZTWifiPageController : public platform::ViewController {
    Q_OBJECT
public:
    ZTBlueButton* onlineButton() const { return onlineButton_; }
    ZTRedButton* offlineButton() const { return offlineButton_; }
    platform::ImageView* wifiIconView() const { return wifiIconView_; }
    platform::Label* promptView() const { return promptView_; }
    platform::Label* supportLabel() const { return supportLabel_; }
    platform::TapGesture* promptViewTapRecognizer() const { return promptViewTapRecognizer_; }
    platform::Timer* countingOnlineTimer() const { return countingOnlineTimer_; }

    // The offline prompt: the 6 characters from index 26 are the guide link.
    static QString offlinePromptText();
    // "当前已经连接到互联网。\n连接时间 HH:MM:SS" for this many seconds online.
    static QString onlineTimeText(qint64 seconds);

    // The timer's action: shows the time online since the shared start date.
    void updatePromptView();
    // The prompt's tap: the page's WiFi guide in the in-app web page.
    void promptViewClick();

protected:
    explicit ZTWifiPageController(QObject* parent = nullptr);

    void viewDidLoad() override;

    // --- what each page says for itself ---------------------------------------------------------
    virtual bool isSignedIn() const = 0;
    // Sets the application's flag of this page's portal. The flag is the application's, so the
    // setter holds after the page is gone: what a portal answers after the student left the page
    // still counts.
    using SignedInSetter = void (*)(bool signedIn);
    virtual SignedInSetter signedInSetter() const = 0;
    void setSignedIn(bool signedIn) { signedInSetter()(signedIn); }
    virtual QString networkName() const = 0;   // the SSID the phone must be joined to
    virtual QString guideAddress() const = 0;  // the WiFi guide page
    virtual QString supportText() const = 0;
    virtual platform::Signal<QJsonValue> signOut() const = 0;
    // The connect button.
    virtual void connectFlow() = 0;

    // --- for the pages ---------------------------------------------------------------------
    // False, after telling the person to join the page's network, when the phone is elsewhere.
    bool checkNetwork();
    // False, after a toast, when the password cannot travel in the portal's form.
    static bool checkPortalPassword(const QString& password);
    // The alert after a failed sign-in: "连接失败", "<domain>-<code>", one cancel-style action.
    void showSignInFailure(const platform::Error& error, const QString& actionTitle);
    // A successful sign-in: the page's flag, then the online state.
    void showSignedIn();
    // Signs the phone in with the portal's login request under "连接上网中". Once the portal says
    // so, `keep` (what the application keeps of the sign-in) runs and the flag is set, whether or
    // not the page is still there; then the page shows itself online and runs `shown`. A failure
    // frees the page and hands the error to `failed`.
    void signInAtPortal(const platform::Signal<QJsonValue>& login, std::function<void()> keep,
                        std::function<void()> shown,
                        std::function<void(const platform::Error&)> failed);
    // "<domain>-<code>", as the pages show errors.
    static QString errorText(const platform::Error& error);

    // Set while a portal request or the carrier's account request is on its way, and through a
    // sign-out's success message until the page shows it offline; cleared on every failure and
    // once the page shows its new state: the flag every screen that sends keeps
    // (core/api/ZTSave.h). The connect and disconnect flows and their alerts' confirmations do
    // nothing while it is set.
    bool portalBusy_ = false;
    // False while busy, or when the page is already signed in.
    bool mayConnect() const { return !portalBusy_ && !isSignedIn(); }

private:
    void setupViews();
    void bindSignal();
    void disconnectFlow();
    void signOutConfirmed();
    // The four events of the page.
    void online();
    void offline();
    void counting();
    void stopCounting();

    platform::Subject<platform::Unit> onlineSubject_;
    platform::Subject<platform::Unit> offlineSubject_;
    platform::Subject<platform::Unit> countingSubject_;
    platform::Subject<platform::Unit> stopCountingSubject_;

    ZTBlueButton* onlineButton_ = nullptr;
    ZTRedButton* offlineButton_ = nullptr;
    platform::ImageView* wifiIconView_ = nullptr;
    platform::Label* promptView_ = nullptr;
    platform::Label* supportLabel_ = nullptr;
    platform::TapGesture* promptViewTapRecognizer_ = nullptr;
    platform::Timer* countingOnlineTimer_ = nullptr;
};
