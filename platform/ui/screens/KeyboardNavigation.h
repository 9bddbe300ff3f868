#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "platform/ui/controls/KeyboardFocus.h"

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace platform {
namespace keyboard {

// Where keyboard focus may go in the window now: where the window's layer says (its alert or
// action sheet in front, else the screen presented last, else the root), or the topmost layer
// laid over part of that which holds the focus while it is up (a sheet, a picker). Focus never
// leaves it while it is up. Null for a widget that answers the keyboard as no window.
QWidget* scope(const QWidget* window);

// Moves focus into a view that has come into sight, so that a screen reader speaks it: to `left`,
// the control inside it that had the focus when it went out of sight (the row that opened the
// screen gone now), when that is still there and reachable; else to the view itself when it is
// named (a screen by its title), else to the first screen named by its title inside it, else to
// its first control. Nothing happens when focus lies inside it already (the screen focused a field
// of its own), nor when the view lies outside the window's focus scope (an alert is up).
void focusInto(QWidget* view, QWidget* left = nullptr);

// Whether `w` is `view` or lies inside it.
bool holds(const QWidget* view, const QWidget* w);

// Gives focus back to `target` (where it was before an alert or a sheet came) when it is still in
// sight, else moves it into the window's focus scope.
void restoreFocus(QWidget* target, QWidget* window);

}  // namespace keyboard

class FocusRing;

// The keyboard of one window, as a desktop user drives a phone's screens: Tab and Shift+Tab move
// within the focus scope in reading order, round from the last to the first; Return or Space on a
// control runs its default action; Return in a field moves to the next field or, in the last,
// presses the form's main button, else runs the default action of the layer in front or of a
// layer in sight within it (keyboard::Layer); Escape runs the cancel of the layer in front (an
// alert, a sheet), else of a layer in sight within it (a bar's back button), else presses a
// screen's own back button; the menu key or Shift+F10 does what a long press on the control does.
// A ring shows where focus is from the first key on, until the next touch or
// screen reader action.
class KeyboardNavigator : public QObject {
public:
    // `window` answers for itself as a keyboard::Layer: its focus scope is the screen in front.
    explicit KeyboardNavigator(QWidget* window);

    // Moves focus to the next (or previous) control of the focus scope.
    void moveFocus(bool forward);
    // The control with the focus, or the one that had it last when nothing has it now (a form
    // lets go of its field as it sends): where focus goes back to after an alert.
    QWidget* lastFocused() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    // The focus went from `lost` to nothing (or, as it turned disabled, to `handedTo`): while the
    // keyboard is in use it comes back, to the control itself when still reachable, else to the
    // one now in its place, else to the one after it in reading order, else into the scope.
    void regainFocus(QWidget* lost, QWidget* handedTo);
    bool fieldReturn(QLineEdit* field);
    bool escape();

    QWidget* window_;
    FocusRing* ring_;
    QPointer<QWidget> last_;
    bool inKeyPress_ = false;
    // Whether the student moves around by keys (Tab, arrows, Escape) since the last touch: the
    // focus a form lets go of then comes back.
    bool navigating_ = false;
};

}  // namespace platform
