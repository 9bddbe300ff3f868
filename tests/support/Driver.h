#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/ui/screens/ProgressHUD.h"

class QWidget;

namespace platform {
class AlertController;
class PickerView;
class NavigationController;
class TabBarController;
class ViewController;
class WebView;
class Window;
}  // namespace platform

namespace zt::test {

// Uses screens as a person would: one phone-sized window offscreen (the key window), taps and
// swipes delivered through the window (so what covers a widget also takes its taps), typing,
// the heads-up display, alerts, the navigation stack and the tab bar, virtual time, and PNG
// renders under the build folder for a person to look at.
class Driver {
public:
    struct Options {
        bool virtualTime = true;         // install a VirtualClock for the driver's lifetime
        QSize screen = QSize(375, 667);  // the logical phone screen
        bool makeWindow = true;          // false: drive the window the application made
    };
    Driver();
    explicit Driver(Options options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    platform::Window* window() const;
    platform::VirtualClock* clock() const { return clock_.get(); }

    // --- screens ------------------------------------------------------------------------------
    // Makes vc the window's root.
    void show(platform::ViewController* vc);
    // Makes a new navigation controller around vc the window's root and returns it.
    platform::NavigationController* showInNavigation(platform::ViewController* vc);

    // --- finding: visible widgets only; among several, the one in the topmost layer -----------
    // By text: a button's or label's text, a field's text or placeholder, an accessible name.
    QWidget* find(const QString& text) const;
    QList<QWidget*> findAll(const QString& text) const;
    QWidget* findByName(const QString& objectName) const;
    template <typename T>
    T* find() const {
        for (QWidget* w : visibleWidgets())
            if (auto* t = qobject_cast<T*>(w)) return t;
        return nullptr;
    }
    template <typename T>
    QList<T*> findAll() const {
        QList<T*> out;
        for (QWidget* w : visibleWidgets())
            if (auto* t = qobject_cast<T*>(w)) out.append(t);
        return out;
    }
    // Every visible widget, topmost layer first.
    QList<QWidget*> visibleWidgets() const;

    // --- acting -------------------------------------------------------------------------------
    void tap(QWidget* widget);
    // Finds the text and taps it; false when nothing shows it.
    bool tap(const QString& text);
    // A tap at a point of the window (in points).
    void tapAt(QPoint windowPos);
    // Two taps at once (well within the double-tap interval).
    void doubleTap(QWidget* widget);
    // A touchpad pinch on the widget around `at` (its coordinates) that scales by `factor`.
    void pinch(QWidget* widget, qreal factor, QPoint at);
    // Holds a press for ms (virtual time when the driver has a clock), then lifts.
    void longPress(QWidget* widget, int ms = 800);
    // Focuses the widget and types the text (characters outside ASCII arrive as an input
    // method's commit, as a Chinese keyboard sends them).
    void type(QWidget* widget, const QString& text);
    void swipe(QPoint fromWindowPos, QPoint toWindowPos, int steps = 8);

    // --- desktop keyboard ---------------------------------------------------------------------
    // Presses and releases a key as the desktop sends it: to the control with the focus, else to
    // the window (made the active window first, as a person's window is).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The window's control with the keyboard focus (the one it gets when active), or null.
    QWidget* focused() const;
    // A swipe to the right across the middle of the window (the navigation back swipe).
    void swipeBack();

    // Turns a wheel's column to `row` as a person would: drags of a row or two at a time, each
    // left to settle (virtual time); stops early where the wheel will not go.
    void turnWheel(platform::PickerView* wheel, int component, int row);

    // --- on-screen keyboard: a desktop has none, so the driver posts the frames a phone would
    // announce (screen points) --------------------------------------------------------------
    void showKeyboard(int height = 216);
    void hideKeyboard();
    void postKeyboardFrame(const QRectF& endFrame, qint64 durationMs = 250);

    // --- time ---------------------------------------------------------------------------------
    // Moves virtual time forward (running due timers) and handles the events that follow.
    void advance(qint64 ms);
    // Handles pending events and deferred deletions.
    void settle();
    // Spins the event loop in real time until pred holds (virtual timers that fall due now run).
    // The waits' ceilings are generous: a busy machine is slow, and a wait ends as soon as its
    // condition holds.
    bool waitFor(const std::function<bool()>& pred, int timeoutMs = 20000);
    // Advances virtual time in steps until pred holds or maxMs of virtual time passed.
    bool advanceUntil(const std::function<bool()>& pred, qint64 maxMs, qint64 stepMs = 50);

    // --- heads-up display ---------------------------------------------------------------------
    bool hudVisible() const;
    QString hudText() const;
    platform::ProgressHUD::Kind hudKind() const;
    // Waits in real time until the display shows this text.
    bool waitForHud(const QString& text, int timeoutMs = 20000);
    // Waits until the display no longer shows a progress (the reply was handled).
    bool waitForReply(int timeoutMs = 20000);
    // Waits until the topmost alert shows this message.
    bool waitForAlert(const QString& message, int timeoutMs = 20000);
    // Lets real time pass with the event loop running (replies that should not come).
    void pause(int ms);

    // --- alerts -------------------------------------------------------------------------------
    // The topmost alert or sheet in the window, or null.
    platform::AlertController* alert() const;
    QList<platform::AlertController*> alerts() const;
    // Taps the button of the topmost alert with this title; false when there is none.
    bool tapAlertAction(const QString& title);

    // --- navigation and tab bar ---------------------------------------------------------------
    // The screen in sight at the top: what is presented last, down into its visible stack and tab.
    platform::ViewController* topViewController() const;
    // The navigation controller whose stack is in sight at the top, or null.
    platform::NavigationController* navigationController() const;
    QList<platform::ViewController*> navigationStack() const;
    // Class names of the stack, root first.
    QStringList navigationStackNames() const;
    platform::TabBarController* tabBarController() const;

    // --- rendering ----------------------------------------------------------------------------
    // Renders the widget at twice its size to <build>/screens/<name>.png; returns the path.
    QString render(QWidget* widget, const QString& name) const;
    QString renderWindow(const QString& name) const;
    // The window with the page's own pixels in place of its web view (the engine draws them
    // apart from the widgets, so the window alone may show the page or not); returns the path.
    QString renderWindowWithPage(platform::WebView* web, const QString& name);

private:
    void mouse(int action, QPoint windowPos);
    Options options_;
    std::unique_ptr<platform::VirtualClock> clock_;
    platform::Window* ownWindow_ = nullptr;
};

// The text a person reads on a widget ("" for none).
QString widgetText(const QWidget* widget);

}  // namespace zt::test
