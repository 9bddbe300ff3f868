#pragma once

// The application as a screen reader or an automation tool uses it over the desktop's
// accessibility bus: accessibility switched on, the tree of accessible interfaces from the window
// down, names, roles and actions. Nothing here touches a widget directly.

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

namespace zt::test {

// Switches accessibility on as the desktop's bridge does when a screen reader runs (the offscreen
// platform never does): QAccessible::isActive() holds, and every update the widgets send is
// resolved to its interface at once, as the bridge resolves them; an interface resolved too
// early (before its control's own factory applies) would then show in the tree.
void activateAccessibility();

// The interface of a window or widget, as the bridge asks for it.
QAccessibleInterface* accessibleOf(QWidget* widget);

// Calls fn for every node in sight under root (root included), topmost layer first; the
// subtree of a hidden node is not entered, nor a web page's own tree.
void walkAccessible(QAccessibleInterface* root,
                    const std::function<void(QAccessibleInterface*)>& fn);

// The actions a control offers a screen reader (focusing aside).
QStringList actionsOf(QAccessibleInterface* node);

// The first node in sight under root named `name` (and of `role`, unless NoRole) that offers an
// action, topmost layer first; null when there is none.
QAccessibleInterface* findActionable(QAccessibleInterface* root, const QString& name,
                                     QAccessible::Role role = QAccessible::NoRole);

// Runs the node's default action (the first it offers), as a screen reader's "activate" does;
// false when it offers none.
bool activate(QAccessibleInterface* node);

}  // namespace zt::test
