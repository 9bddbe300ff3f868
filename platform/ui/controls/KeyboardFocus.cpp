#include "platform/ui/controls/KeyboardFocus.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Button.h"

namespace platform::keyboard {
namespace {

const char* kBackButtonProperty = "zt_back_button";
const char* kReadableProperty = "zt_readable";
const char* kTakesKeysProperty = "zt_takes_keys";
const char* kSelectsScreenProperty = "zt_selects_screen";

// The widgets that layers answer for (looked up for every widget of a scope as the keys come).
QHash<const QWidget*, Layer*>& layers() {
    static QHash<const QWidget*, Layer*> all;
    return all;
}

QRect windowRect(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Appends the candidates that lie directly in `container` (no other candidate between) in reading
// order, each followed by those it holds.
void appendInOrder(const QWidget* container, const QList<QWidget*>& candidates,
                   QList<QWidget*>& out) {
    QList<QWidget*> direct;
    for (QWidget* c : candidates) {
        bool nested = false;
        for (QWidget* p = c->parentWidget(); p && p != container && !nested; p = p->parentWidget())
            nested = candidates.contains(p);
        if (!nested) direct.append(c);
    }
    QList<QRect> rects;
    for (QWidget* c : direct) rects.append(windowRect(c));
    for (qsizetype i : readingOrder(rects)) {
        QWidget* c = direct[i];
        out.append(c);
        QList<QWidget*> inside;
        for (QWidget* other : candidates)
            if (other != c && c->isAncestorOf(other)) inside.append(other);
        if (!inside.isEmpty()) appendInOrder(c, inside, out);
    }
}

}  // namespace

QRect shownRect(const QWidget* w) {
    QRect shown = w->visibleRegion().boundingRect();
    // A widget covered whole by what it holds (a cell by its picture, a web page by its surface)
    // has no region of its own: it shows where they do.
    if (shown.isEmpty()) {
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (child && !child->isWindow() && child->isVisible())
                shown |= shownRect(child).translated(child->pos()) & w->rect();
        }
    }
    return shown;
}

bool isTextInput(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

namespace {

QStringList actionNames(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    return actions ? actions->actionNames() : QStringList();
}

}  // namespace

QString defaultAction(QWidget* w) {
    // Turning a value up or down is what its arrows do, not what Return does.
    static const QStringList kNotDefault = {QAccessibleActionInterface::setFocusAction(),
                                            QAccessibleActionInterface::increaseAction(),
                                            QAccessibleActionInterface::decreaseAction()};
    for (const QString& name : actionNames(w))
        if (!kNotDefault.contains(name)) return name;
    return QString();
}

bool press(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (!button->isEnabled()) return false;
        if (auto* own = qobject_cast<Button*>(button); own && !own->isAvailable()) return false;
        button->click();
        return true;
    }
    const QString action = defaultAction(control);
    if (action.isEmpty()) return false;
    QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(action);
    return true;
}

bool isAdjustable(QWidget* w) {
    return actionNames(w).contains(QAccessibleActionInterface::increaseAction());
}

bool isNamedScreen(const QWidget* w) {
    return w->property("zt_view_controller").isValid() && !w->accessibleName().isEmpty();
}

bool isReachable(QWidget* w) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled()) return false;
    // What lies inside a control taking the keys itself is its own to reach.
    if (QWidget* taker = keysTakenBy(w); taker && taker != w) return false;
    if (shownRect(w).isEmpty()) return false;  // scrolled or clipped out of sight
    if (keysTakenBy(w)) return true;
    // A button unavailable for now has no action, yet stays a stop that reads as unavailable.
    if (auto* button = qobject_cast<Button*>(w); button && !button->isAvailable()) return true;
    return isTextInput(w) || isNamedScreen(w) || isReadable(w) || isAdjustable(w) ||
           !defaultAction(w).isEmpty();
}

void setReadable(QWidget* text) {
    if (!text) return;
    text->setProperty(kReadableProperty, true);
    text->setFocusPolicy(Qt::TabFocus);
    text->setAccessibleName(QString());  // named by what it shows, when asked
    forgetAccessible(text);
}

bool isReadable(const QWidget* w) {
    return w->property(kReadableProperty).toBool();
}

void setReachable(QWidget* control) {
    // A field keeps taking the focus when tapped: that is how it is typed into.
    if (control && !isTextInput(control)) control->setFocusPolicy(Qt::TabFocus);
}

void setTakesKeys(QWidget* control) {
    if (!control) return;
    control->setProperty(kTakesKeysProperty, true);
    control->setFocusPolicy(Qt::TabFocus);
}

QWidget* keysTakenBy(QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kTakesKeysProperty).toBool()) return w;
    return nullptr;
}

void setSelectsScreen(QWidget* control) {
    if (control) control->setProperty(kSelectsScreenProperty, true);
}

bool selectsScreen(const QWidget* w) {
    return w && w->property(kSelectsScreenProperty).toBool();
}

Layer::~Layer() {
    layers().removeIf([this](const auto& entry) { return entry.value() == this; });
}

void Layer::answerFor(QWidget* widget) {
    if (!widget) return;
    if (!layers().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [widget] { layers().remove(widget); });
    layers().insert(widget, this);
}

Layer* layerOf(const QWidget* w) {
    return layers().value(w);
}

void setBackButton(QWidget* button) {
    if (button) button->setProperty(kBackButtonProperty, true);
}

bool isBackButton(const QWidget* w) {
    return w->property(kBackButtonProperty).toBool();
}

QList<QWidget*> chain(QWidget* scope) {
    QList<QWidget*> candidates;
    if (!scope) return candidates;
    if (isReachable(scope)) candidates.append(scope);
    for (QWidget* w : scope->findChildren<QWidget*>())
        if (!w->isWindow() && isReachable(w)) candidates.append(w);
    QList<QWidget*> out;
    if (candidates.contains(scope)) {
        out.append(scope);
        candidates.removeAll(scope);
    }
    appendInOrder(scope, candidates, out);
    return out;
}

QWidget* focusedWithin(QWidget* container, const std::function<bool(QWidget*)>& accept) {
    if (!container) return nullptr;
    for (QWidget* w = container->window()->focusWidget(); w && w != container;
         w = w->parentWidget())
        if (accept(w)) return w;
    return nullptr;
}

}  // namespace platform::keyboard
