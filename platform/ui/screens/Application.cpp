/*
 * Maps Qt's application states onto a four-state life cycle (NotRunning, Active, Inactive,
 * Background), and for each event calls the delegate before emitting the matching signal. launch
 * moves to Active and then, once per object, subscribes to qGuiApp's state changes and
 * aboutToQuit. moveTo fills in the events between two states, and terminate ends the run.
 * quitOnTerminationSignal turns SIGTERM into a quit on the main thread through a pipe whose read
 * end a QSocketNotifier watches.
 */
#include "platform/ui/screens/Application.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include "platform/ui/controls/Font.h"

namespace platform {

// Created on first use and never deleted.
Application& Application::shared() {
    static Application* app = new Application();
    return *app;
}

bool Application::launch(const QVariantMap& options) {
    installDefaultFont();
    bool ok = true;
    if (delegate_) ok = delegate_->didFinishLaunching(options);
    emit launched();
    moveTo(State::Active);
    // following_ survives reset, so a later launch calls the delegate again but adds no second set
    // of connections.
    if (!following_ && qGuiApp) {
        following_ = true;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) { simulateState(s); });
        connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this]() { terminate(); });
    }
    return ok;
}

void Application::simulateState(Qt::ApplicationState s) {
    // Qt's reports are ignored before launch and after terminate.
    if (state_ == State::NotRunning) return;
    switch (s) {
        case Qt::ApplicationActive:
            moveTo(State::Active);
            break;
        case Qt::ApplicationInactive:
            moveTo(State::Inactive);
            break;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            moveTo(State::Background);
            break;
    }
}

void Application::moveTo(State next) {
    const State prev = state_;
    // A repeated report of the same state fires nothing.
    if (prev == next) return;
    state_ = next;
    auto resign = [this]() {
        if (delegate_) delegate_->willResignActive();
        emit willResignActive();
    };
    auto background = [this]() {
        if (delegate_) delegate_->didEnterBackground();
        emit didEnterBackground();
    };
    auto foreground = [this]() {
        if (delegate_) delegate_->willEnterForeground();
        emit willEnterForeground();
    };
    auto active = [this]() {
        if (delegate_) delegate_->didBecomeActive();
        emit didBecomeActive();
    };
    // Events between the two states are filled in: Background to Active fires willEnterForeground
    // then didBecomeActive; Active to Background fires willResignActive then didEnterBackground;
    // NotRunning to Active (launch) fires only didBecomeActive.
    switch (next) {
        case State::Active:
            if (prev == State::Background) foreground();
            active();
            break;
        case State::Inactive:
            if (prev == State::Active)
                resign();
            else if (prev == State::Background)
                foreground();
            break;
        case State::Background:
            if (prev == State::Active) resign();
            background();
            break;
        // terminate sets NotRunning itself after willTerminate, so nothing fires here.
        case State::NotRunning:
            break;
    }
}

namespace {
// The pipe a SIGTERM writes one byte to; its read end wakes the main thread. Writing to a pipe
// is one of the few things a signal handler may do.
int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    // errno is restored so the code the signal interrupted sees no change from the write.
    const int saved = errno;
    const char byte = 1;
    // The write end is non-blocking, so a full pipe makes the write fail instead of stalling the
    // handler; a byte already pending still wakes the notifier.
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
    errno = saved;
}
}  // namespace

void Application::quitOnTerminationSignal() {
    // An open read end means the handler is already installed.
    if (terminationPipe[0] >= 0) return;
    // If the pipe cannot be made, SIGTERM keeps its default action.
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // All pending bytes are drained until the non-blocking read fails, so several signals give
        // one quit and the notifier stops firing.
        while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        emit terminationRequested();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

void Application::terminate() {
    // Runs once per run: a later aboutToQuit after an explicit terminate fires nothing.
    if (state_ == State::NotRunning) return;
    if (delegate_) delegate_->willTerminate();
    emit willTerminate();
    state_ = State::NotRunning;
}

bool Application::openURL(const QUrl& url) {
    return delegate_ ? delegate_->openURL(url) : false;
}

void Application::setStatusBarHidden(bool hidden, bool animated) {
    // The change is immediate; statusBarChanged fires only on a real change.
    Q_UNUSED(animated);
    if (statusBarHidden_ == hidden) return;
    statusBarHidden_ = hidden;
    emit statusBarChanged();
}

// Leaves the Qt connections and the signal pipe in place.
void Application::reset() {
    delegate_ = nullptr;
    state_ = State::NotRunning;
    statusBarHidden_ = false;
    activityIndicator_ = false;
    badge_ = 0;
}

}  // namespace platform
