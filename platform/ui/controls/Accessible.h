#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <functional>

namespace platform {

// What a screen reader reads for a control that names itself by what it shows: its own text
// (a label's) and the texts of its visible labels, in reading order (line by line, left to right),
// joined by a space. Texts of controls inside it (buttons, rows, tap targets) are theirs, not its
// own.
QString shownText(const QWidget* view);

// Whether the view is a control of its own to a screen reader (a button, a row, a tap target):
// its texts do not make part of the name of what holds it.
bool isAccessibleControl(const QWidget* view);

// Adds a factory for the interfaces of the controls we draw ourselves. Each factory is added
// once, however often it is asked for (the controls ask as they are made, before a screen
// reader can query them). Qt asks every factory about every object of the process, the web
// engine's among them, whose classes carry no type information: a factory tells its objects
// apart with qobject_cast, and uses dynamic_cast only on its own widget's children.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);
// As above, for a factory that gives an object a general reading (a screen's view as a panel):
// asked only when none of the factories above took the object, whichever was added first.
void installFallbackAccessibleFactory(QAccessible::InterfaceFactory factory);

// Drops the interface a screen reader was given for the view, so that the next query makes one
// for what the view is now (a view that became a page, or took or lost taps).
void forgetAccessible(QWidget* view);

// Tells a screen reader that the view's selected state changed, so that it reads it again.
void notifySelectedChanged(QWidget* view);

// Lets `fn` know of every action run on a control through its accessible interface (a screen
// reader's press, a picker column's turn), just before it runs, for as long as `owner` lives.
void observeAccessibleActions(const QObject* owner, std::function<void(QWidget* control)> fn);
// What a control's own accessible doAction calls first: tells those observers.
void notifyAccessibleAction(QWidget* control);

// Tells a screen reader of a result that no control in sight says (a label added to a list): the
// text comes as a notification in the window of `from`, which a screen reader speaks as it comes.
// Nothing is drawn, and nothing happens without a screen reader.
void announce(QWidget* from, const QString& text);

// Filters what goes on to the accessibility bus (to the bridge, or to the handler installed before
// it); the window installs it, and installing it again puts it back in front of a handler
// installed since. It keeps what a secure field holds off the bus: Qt's line edit reports each
// insertion and deletion with the characters themselves, also in password mode, and a screen
// reader speaks them; they are replaced by the field's own mask character, one per character. And
// it tells of a field's focus before the caret the field moves as it takes it: a screen reader
// told of the caret first takes the field for focused already and says nothing of it.
void installAccessibleUpdateFilter();

// What a long press on a control does on the phone, for those who cannot hold a press: a screen
// reader offers it as the control's show-menu action, and the menu key (or Shift+F10) runs it on
// the focused control. platform::LongPressGesture sets it for its view; a control reading
// through ControlAccessible lists it. Bound to `owner`: gone with it.
void setLongPressAction(QWidget* control, const QObject* owner, std::function<void()> action);
// Runs the control's long-press action; false when it has none.
bool runLongPressAction(QWidget* control);

// Reading order of things laid out on a screen, given their rectangles (one coordinate system):
// the indexes of `rects`, line by line (a rectangle whose middle lies below the current line's
// bottom starts a new line) and left to right within a line.
QList<qsizetype> readingOrder(const QList<QRect>& rects);

// A control we draw ourselves as a screen reader sees it: a role, a name (the accessible name a
// screen gave it, else what it shows) and, while a tap does something, the role's default
// action, which does exactly what the tap does.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* view, QAccessible::Role role,
                      const QString& action = QAccessibleActionInterface::pressAction());

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

protected:
    // Whether a tap does something now.
    virtual bool canTap() const = 0;
    // What the tap does.
    virtual void tap() = 0;

private:
    QString action_;
};

}  // namespace platform
