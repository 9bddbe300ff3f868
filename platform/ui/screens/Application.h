#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>

namespace platform {

// What the application does at the platform's life-cycle events. Every member has a default
// that does nothing, so a delegate implements only what it needs.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(const QVariantMap& options) {
        Q_UNUSED(options);
        return true;
    }
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void didBecomeActive() {}
    virtual void willTerminate() {}
    // A URL handed to the application (another program returning to it).
    virtual bool openURL(const QUrl& url) {
        Q_UNUSED(url);
        return false;
    }
};

// The application object: the life cycle mapped from Qt's application states, and the
// application-wide bits of chrome the phone has (status bar, activity indicator, icon badge).
class Application : public QObject {
    Q_OBJECT
public:
    enum class State { NotRunning, Active, Inactive, Background };

    static Application& shared();

    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationDelegate* delegate() const { return delegate_; }

    // Launch finished: calls the delegate, becomes active and from then on follows Qt's
    // application state. Also installs the default font.
    bool launch(const QVariantMap& options = {});
    State state() const { return state_; }
    // Test hook: behave as if Qt reported this state.
    void simulateState(Qt::ApplicationState state);
    // Will terminate (called by Qt's aboutToQuit once launched).
    void terminate();
    // From now on a SIGTERM (the desktop session ending, a `kill`) quits the application as a
    // closed window does: the event loop ends, willTerminate runs and the stores close, instead
    // of the process dying where it stands. The signal only writes to a pipe; the quit happens
    // on the main thread. Once per process; later calls do nothing.
    void quitOnTerminationSignal();
    bool openURL(const QUrl& url);
    // The system is short of memory: screens free what they can rebuild. A desktop sends no such
    // notice; tests call this.
    void receiveMemoryWarning() { emit didReceiveMemoryWarning(); }

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    // 20 points while the status bar shows, else 0.
    int statusBarHeight() const { return statusBarHidden_ ? 0 : 20; }
    bool isNetworkActivityIndicatorVisible() const { return activityIndicator_; }
    void setNetworkActivityIndicatorVisible(bool visible) { activityIndicator_ = visible; }
    int iconBadgeNumber() const { return badge_; }
    void setIconBadgeNumber(int n) { badge_ = n; }

    // Forgets the state of a run (tests).
    void reset();

signals:
    void launched();
    void willResignActive();
    void didEnterBackground();
    void willEnterForeground();
    void didBecomeActive();
    void willTerminate();
    void didReceiveMemoryWarning();
    void statusBarChanged();
    // A SIGTERM arrived (after quitOnTerminationSignal); the application quits next.
    void terminationRequested();

private:
    Application() = default;
    void moveTo(State next);

    ApplicationDelegate* delegate_ = nullptr;
    State state_ = State::NotRunning;
    bool following_ = false;
    bool statusBarHidden_ = false;
    bool activityIndicator_ = false;
    int badge_ = 0;
};

}  // namespace platform
