/*
 * Builds the accessibility layer for tappable widgets. shownText reads the label text laid out
 * inside a widget and orders it as it would be read, and ControlAccessible falls back to that text
 * for its Name. ControlAccessible also exposes one named action that calls tap() while the widget
 * is enabled and canTap() allows it. The helpers install interface factories once each, drop
 * cached interfaces, and announce selection changes.
 */
#include "platform/ui/Accessible.h"

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QSet>
#include <algorithm>

#include "platform/ui/Label.h"

namespace platform {
namespace {

// Both the platform Label and a plain QLabel count as text; any other widget contributes nothing
// of its own.
QString labelText(const QWidget* w) {
    if (auto* l = qobject_cast<const Label*>(w)) return l->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return QString();
}

struct Piece {
    QRect at;
    QString text;
};

// Walks depth first in child order. A control is skipped together with its whole subtree, so a
// button's title never leaks into the name of the row that holds it. Rects are mapped to root
// coordinates so pieces from different depths can be compared.
void collect(const QWidget* root, const QWidget* w, QList<Piece>& out) {
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisibleTo(root)) continue;
        if (isAccessibleControl(child)) continue;
        const QString text = labelText(child).simplified();
        if (!text.isEmpty())
            out.append({QRect(child->mapTo(root, QPoint(0, 0)), child->size()), text});
        collect(root, child, out);
    }
}

}  // namespace

// Buttons always count. Any other widget counts only when its accessible interface offers at least
// one action name.
bool isAccessibleControl(const QWidget* view) {
    if (qobject_cast<const QAbstractButton*>(view)) return true;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(view));
    return iface && iface->actionInterface() && !iface->actionInterface()->actionNames().isEmpty();
}

QString shownText(const QWidget* view) {
    QList<Piece> pieces;
    const QString own = labelText(view).simplified();
    if (!own.isEmpty()) pieces.append({view->rect(), own});
    collect(view, view, pieces);
    // Lines first: a piece whose middle lies below the current line's bottom starts a new line;
    // within a line, left to right.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.at.center().y() < b.at.center().y();
    });
    QStringList texts;
    // Example: the first piece spans y 0 to 19 (bottom 19) with its center at 9. A piece centered
    // at 15 joins its line, and one centered at 25 starts the next line. Each line is then
    // re-sorted by x before its texts are appended.
    for (qsizetype first = 0; first < pieces.size();) {
        qsizetype end = first + 1;
        while (end < pieces.size() && pieces[end].at.center().y() <= pieces[first].at.bottom())
            ++end;
        std::stable_sort(pieces.begin() + first, pieces.begin() + end,
                         [](const Piece& a, const Piece& b) { return a.at.x() < b.at.x(); });
        for (qsizetype i = first; i < end; ++i) texts.append(pieces[i].text);
        first = end;
    }
    return texts.join(QLatin1Char(' '));
}

// The static set makes repeated calls with the same factory harmless, so a view may call this
// every time it is built.
void installAccessibleFactory(QAccessible::InterfaceFactory factory) {
    static QSet<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory)) return;
    installed.insert(factory);
    QAccessible::installFactory(factory);
}

void forgetAccessible(QWidget* view) {
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

// Nothing is sent when no assistive client is listening, which skips building the event.
void notifySelectedChanged(QWidget* view) {
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(view, changed);
    QAccessible::updateAccessibility(&event);
}

ControlAccessible::ControlAccessible(QWidget* view, QAccessible::Role role, const QString& action)
    : QAccessibleWidget(view, role), action_(action) {}

// A name set explicitly wins; otherwise the name is the visible text gathered by shownText.
QString ControlAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const QString given = widget()->accessibleName();
    return given.isEmpty() ? shownText(widget()) : given;
}

QStringList ControlAccessible::actionNames() const {
    QStringList names;
    // The custom action is listed only while it would do something, so a disabled control offers
    // just the base actions.
    if (widget()->isEnabled() && canTap()) names << action_;
    return names + QAccessibleWidget::actionNames();
}

void ControlAccessible::doAction(const QString& name) {
    if (name == action_) {
        // The check is repeated because the state may change between listing the action and
        // running it.
        if (widget()->isEnabled() && canTap()) tap();
        return;
    }
    QAccessibleWidget::doAction(name);
}

// No key binding is reported for any action.
QStringList ControlAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

}  // namespace platform
