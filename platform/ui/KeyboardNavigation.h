#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace platform {

class Window;

namespace keyboard {

// Lets Tab stop at a control a finger can tap; a tap still takes no focus, as on the phone. Return
// and Space on it run the default action a screen reader's press runs, which does what the tap
// does: a control needs nothing more than its accessible action to be usable from the keyboard.
void setReachable(QWidget* control);

// Names the back button of a screen that draws its own bar instead of the navigation bar: Escape
// then taps it, as it taps the navigation bar's back button (or left item) elsewhere.
void setBackButton(QWidget* button);

// Where keyboard focus may go in the window now: the topmost alert or action sheet, else the
// topmost sheet laid over a screen, else the screen presented last (or the root). Focus never
// leaves it while it is up.
QWidget* scope(const Window* window);

// What Tab reaches within `scope`, in reading order: screens named by their titles, fields, and
// controls that do something when tapped, enabled and in sight. A control that holds controls of
// its own (a row with buttons) comes before them.
QList<QWidget*> chain(QWidget* scope);

// Moves focus into a view that has come into sight, so that a screen reader speaks it: to the view
// itself when it is named (a screen by its title), else to the first screen named by its title
// inside it, else to its first control. Nothing happens when focus lies inside it already (the
// screen focused a field of its own), nor when the view lies outside the window's focus scope (an
// alert is up).
void focusInto(QWidget* view);

// The nearest widget from the focus up, within `container`, that `accept` takes; null when the
// focus lies elsewhere.
QWidget* focusedWithin(QWidget* container, const std::function<bool(QWidget*)>& accept);

// Gives focus back to `target` (where it was before an alert or a sheet came) when it is still in
// sight, else moves it into the window's focus scope.
void restoreFocus(QWidget* target, Window* window);

}  // namespace keyboard

class FocusRing;

// The keyboard of one window, as a desktop user drives a phone's screens: Tab and Shift+Tab move
// within the focus scope in reading order, round from the last to the first; Return or Space on a
// control runs its default action; Return in a field moves to the next field or, in the last,
// presses the form's main button; Escape closes an alert or a sheet as its cancel would, or goes
// back where the back button would. A ring shows where focus is from the first key on, until the
// next touch.
class KeyboardNavigator : public QObject {
public:
    explicit KeyboardNavigator(Window* window);

    // Moves focus to the next (or previous) control of the focus scope.
    void moveFocus(bool forward);
    // The control with the focus, or the one that had it last when nothing has it now (a form
    // lets go of its field as it sends): where focus goes back to after an alert.
    QWidget* lastFocused() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    bool fieldReturn(QLineEdit* field);
    bool escape();

    Window* window_;
    FocusRing* ring_;
    QPointer<QWidget> last_;
};

}  // namespace platform
