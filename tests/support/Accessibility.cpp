/*
 * Drives the application's accessibility the way an assistive tool does. activateAccessibility
 * switches the platform's accessibility on and installs an update handler. walkAccessible visits
 * the nodes in sight depth-first, and findActionable and activate are built on it and on
 * actionsOf. actionsOf lists a node's actions without the focus action, so a control counts as
 * actionable only when it offers something beyond focusing.
 */
#include "tests/support/Accessibility.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QWidget>

namespace zt::test {

void activateAccessibility() {
    // The platform integration may offer no accessibility object; then only the update handler
    // below is installed.
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(true);
    // role() is called only for its side effect: it makes each event's interface get resolved at
    // the moment the event is sent.
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (QAccessibleInterface* iface = event->accessibleInterface()) (void)iface->role();
    });
}

QAccessibleInterface* accessibleOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

void walkAccessible(QAccessibleInterface* root,
                    const std::function<void(QAccessibleInterface*)>& fn) {
    // A null, invalid or invisible node stops the walk there, so no child of a hidden node is ever
    // visited.
    if (!root || !root->isValid() || root->state().invisible) return;
    fn(root);
    // A web view is reported itself, but its children are skipped.
    if (root->object() && root->object()->inherits("QWebEngineView")) return;
    // Children are visited from the highest index down to zero.
    for (int i = root->childCount() - 1; i >= 0; --i) walkAccessible(root->child(i), fn);
}

QStringList actionsOf(QAccessibleInterface* node) {
    QStringList names;
    if (QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr)
        names = actions->actionNames();
    // Removing the focus action means a node that offers only focusing yields an empty list.
    names.removeAll(QAccessibleActionInterface::setFocusAction());
    return names;
}

QAccessibleInterface* findActionable(QAccessibleInterface* root, const QString& name,
                                     QAccessible::Role role) {
    QAccessibleInterface* found = nullptr;
    // walkAccessible has no early exit, so once a match is stored the guard makes every later node
    // return at once; the first match in walk order wins.
    walkAccessible(root, [&](QAccessibleInterface* node) {
        if (found || node->text(QAccessible::Name) != name) return;
        if (role != QAccessible::NoRole && node->role() != role) return;
        if (!actionsOf(node).isEmpty()) found = node;
    });
    return found;
}

bool activate(QAccessibleInterface* node) {
    const QStringList actions = actionsOf(node);
    if (actions.isEmpty()) return false;
    // A non-empty action list implies the node and its action interface are non-null here.
    node->actionInterface()->doAction(actions.first());
    return true;
}

}  // namespace zt::test
