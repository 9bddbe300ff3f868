#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QVariantMap>
#include <functional>

#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/Window.h"

namespace platform {
class ViewController;
}  // namespace platform

// The application's delegate: the launch set-up, the answers to the life-cycle events (push
// notifications, a URL handed to the application, background, foreground, termination) and
// the three root switches through which every screen replaces the whole window content.
class AppDelegate : public QObject, public platform::ApplicationDelegate {
    Q_OBJECT
public:
    // What a push handler tells the platform it fetched.
    enum class FetchResult { NewData, NoData, Failed };

    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // Starts the application inside the running QApplication: makes the delegate and its
    // phone-sized window, runs the launch, then shows the storyboard's first screen (the
    // launcher). The delegate lives until the caller deletes it (with its window).
    static AppDelegate* launch(const QVariantMap& launchOptions = {});
    // The delegate of the running application, or null.
    static AppDelegate* shared();

    platform::Window* window() const { return window_.data(); }
    // The "Mode" of the last push notification, and the "Address" of the last one of mode "2"
    // that arrived while the application was in front.
    QString mode() const { return mode_; }
    QString notUrl() const { return notUrl_; }

    // --- root switches ------------------------------------------------------------------------
    // The welcome screen (scene "index" of the storyboard "Main").
    void setupIndexController();
    // The payment page in a navigation stack when the global account owes the service fee,
    // else the four tabs.
    void setupRootController();
    // The four tabs, whatever the account says.
    void setRootController();

    // --- launch set-up ------------------------------------------------------------------------
    void setupCustomNavigation();
    void analyticsTrack();

    // --- life cycle ---------------------------------------------------------------------------
    bool didFinishLaunching(const QVariantMap& options) override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    bool openURL(const QUrl& url) override;
    // Keyboards of other makers are not offered in the application.
    bool shouldAllowExtensionPointIdentifier(const QString& identifier) const;

    // --- push notifications -------------------------------------------------------------------
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didReceiveRemoteNotification(const QVariantMap& payload);
    // The handler the push client's receiver calls: what to show depends on the application's
    // state (opened by the user, in front, in the background).
    void didReceiveRemoteNotification(const QVariantMap& payload,
                                      std::function<void(FetchResult)> completion);
    // The push alert's buttons: 0 "取消", 1 "确定".
    void alertViewClickedButtonAtIndex(int buttonIndex);

private:
    void setRoot(platform::ViewController* root);
    // Loads the network watcher's libraries off the main thread, then runs the launch
    // registrations (once per delegate, whichever asks first).
    void prepareRegistrations();
    void registerLaunchServices();
    void openNotificationPage(const QString& address);

    QString notUrl_;
    QString mode_;
    QPointer<platform::Window> window_;
    // One thread that gets ready, at launch, what the first screens will read; done before the
    // delegate goes.
    QThreadPool preparing_;
    QVariantMap launchOptions_;
    bool registrationsPrepared_ = false;
};
