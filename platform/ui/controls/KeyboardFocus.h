#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

// The rules every control keeps for the keyboard: which controls Tab reaches and in which order,
// and what a layer answers the keyboard. The window's keyboard itself (the focus scope, moving
// focus, Return, Escape) is platform/ui/screens/KeyboardNavigation.h.
namespace platform::keyboard {

// Lets Tab stop at a control a finger can tap; a tap still takes no focus, as on the phone. Return
// and Space on it run the default action a screen reader's press runs, which does what the tap
// does: a control needs nothing more than its accessible action to be usable from the keyboard.
void setReachable(QWidget* control);

// Lets Tab stop at a text a student must be able to reach though it does nothing when tapped (a
// state and the time it has lasted). It offers no action: Return and Space pass it by.
void setReadable(QWidget* text);
// Whether `w` was made a readable stop.
bool isReadable(const QWidget* w);

// Lets a control that moves the focus among stops of its own (a web page among its links) take
// Tab, Shift+Tab, Return and Space itself while the focus lies in it. Tab stops at it, the focus
// going on to its first stop (Shift+Tab: its last); it hands the focus back to the window past
// its last (or before its first) stop, through Qt's focusNextPrevChild.
void setTakesKeys(QWidget* control);
// The control taking the keys itself that `w` is or lies in, else null.
QWidget* keysTakenBy(QWidget* w);

// Marks a control that switches the screen shown beside it (a tab of a tab bar): the focus stays
// on it as the screen it chose comes, as on a desktop's tab list, and the next Tab goes on into
// that screen.
void setSelectsScreen(QWidget* control);
bool selectsScreen(const QWidget* w);

// A part of the window that answers the keyboard for itself: the window (which screen is in front),
// an alert, a sheet, a screen's navigation bar. The window's keyboard
// (platform/ui/screens/KeyboardNavigation.h) knows no such part by name: it asks the layer of
// the window where focus may go, then the layers in sight there.
class Layer {
public:
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Where focus may go while this layer is up, focus staying there: its own view (an alert, a
    // sheet), or the screen in front (the window). Null when it keeps no focus to itself: a bar
    // belongs to its screen, a sheet on its way out holds the focus no longer.
    virtual QWidget* focusScope() { return nullptr; }
    // Return in the last field of the focus scope, with no main button in it: runs this layer's
    // default action (an alert's one action besides the cancel, a bar's right item). False when
    // it has none now.
    virtual bool pressReturn() { return false; }
    // Escape within the focus scope: does what this layer's cancel does (an alert's cancel, a
    // sheet's close, a bar's back button). False when it has nothing to do now.
    virtual bool pressEscape() { return false; }

protected:
    Layer() = default;
    virtual ~Layer();
    // Makes this the layer the keyboard asks about `widget` (its own widget, or the view it shows)
    // for as long as both live.
    void answerFor(QWidget* widget);
};

// The layer that answers for `w`, if any.
Layer* layerOf(const QWidget* w);

// Names the back button of a screen that draws its own bar instead of the navigation bar: Escape
// then taps it, as it taps the navigation bar's back button (or left item) elsewhere. A control
// that is no button (a photo a tap closes) has its default action run.
void setBackButton(QWidget* button);
// Whether `w` was named a screen's own back button.
bool isBackButton(const QWidget* w);

// What Tab reaches within `scope`, in reading order: screens named by their titles, fields, and
// controls that do something when tapped, enabled and in sight. A control that holds controls of
// its own (a row with buttons) comes before them.
QList<QWidget*> chain(QWidget* scope);

// The nearest widget from the focus up, within `container`, that `accept` takes; null when the
// focus lies elsewhere.
QWidget* focusedWithin(QWidget* container, const std::function<bool(QWidget*)>& accept);

// The part of `w` in sight, in its own coordinates (what its children show of it included).
QRect shownRect(const QWidget* w);
// A field that takes typing (not read-only).
bool isTextInput(const QWidget* w);
// The action a screen reader's press runs on the control (focusing aside), if it offers one now.
QString defaultAction(QWidget* w);
// Presses the control as a tap would: a button clicks at once (Qt's own press action clicks a
// moment later, as if held), anything else runs its default action. False when it has none or is
// a disabled (or unavailable) button.
bool press(QWidget* control);
// A control whose value the arrows turn (a picker's column), as a screen reader's increase and
// decrease do.
bool isAdjustable(QWidget* w);
// A screen named by its title (a view controller's view with an accessible name).
bool isNamedScreen(const QWidget* w);
// Whether Tab stops at `w` now: a field, a named screen, a readable text, a control with an
// action or one the arrows turn, or a button unavailable for now, taking Tab, enabled and in
// sight.
bool isReachable(QWidget* w);

}  // namespace platform::keyboard
