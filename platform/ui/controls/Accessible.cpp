#include "platform/ui/controls/Accessible.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <numeric>

#include "platform/ui/controls/Label.h"

namespace platform {
namespace {

QString labelText(const QWidget* w) {
    if (auto* l = qobject_cast<const Label*>(w)) return l->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return QString();
}

struct Piece {
    QRect at;
    QString text;
};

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

bool isAccessibleControl(const QWidget* view) {
    if (qobject_cast<const QAbstractButton*>(view)) return true;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(view));
    if (!iface || !iface->actionInterface()) return false;
    // Taking the keyboard focus is no action of its own: a row's texts stay part of its name.
    QStringList actions = iface->actionInterface()->actionNames();
    actions.removeAll(QAccessibleActionInterface::setFocusAction());
    return !actions.isEmpty();
}

QList<qsizetype> readingOrder(const QList<QRect>& rects) {
    QList<qsizetype> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Lines first: a rectangle whose middle lies below the current line's bottom starts a new
    // line; within a line, left to right.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return rects[a].center().y() < rects[b].center().y();
    });
    for (qsizetype first = 0; first < order.size();) {
        qsizetype end = first + 1;
        while (end < order.size() && rects[order[end]].center().y() <= rects[order[first]].bottom())
            ++end;
        std::stable_sort(order.begin() + first, order.begin() + end,
                         [&](qsizetype a, qsizetype b) { return rects[a].x() < rects[b].x(); });
        first = end;
    }
    return order;
}

QString shownText(const QWidget* view) {
    QList<Piece> pieces;
    const QString own = labelText(view).simplified();
    if (!own.isEmpty()) pieces.append({view->rect(), own});
    collect(view, view, pieces);
    QList<QRect> rects;
    for (const Piece& piece : pieces) rects.append(piece.at);
    QStringList texts;
    for (qsizetype i : readingOrder(rects)) texts.append(pieces[i].text);
    return texts.join(QLatin1Char(' '));
}

namespace {

// The platform's factories, asked by one factory installed in Qt: the latest first, as Qt asks its
// own, and the fallbacks only once none of them took the object.
struct Factories {
    QList<QAccessible::InterfaceFactory> first, fallbacks;
};
Factories& factories() {
    static Factories all;
    return all;
}
QAccessibleInterface* askFactories(const QString& className, QObject* object) {
    const Factories& all = factories();
    for (qsizetype i = all.first.size() - 1; i >= 0; --i)
        if (QAccessibleInterface* iface = all.first[i](className, object)) return iface;
    for (QAccessible::InterfaceFactory factory : all.fallbacks)
        if (QAccessibleInterface* iface = factory(className, object)) return iface;
    return nullptr;
}
void addFactory(QList<QAccessible::InterfaceFactory>& list, QAccessible::InterfaceFactory factory) {
    static const bool installed = (QAccessible::installFactory(&askFactories), true);
    Q_UNUSED(installed);
    if (!factories().first.contains(factory) && !factories().fallbacks.contains(factory))
        list.append(factory);
}

}  // namespace

void installAccessibleFactory(QAccessible::InterfaceFactory factory) {
    addFactory(factories().first, factory);
}

void installFallbackAccessibleFactory(QAccessible::InterfaceFactory factory) {
    addFactory(factories().fallbacks, factory);
}

void forgetAccessible(QWidget* view) {
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

namespace {

QAccessible::UpdateHandler g_nextHandler = nullptr;
void filterUpdate(QAccessibleEvent* event);

// The field whose typing an event reports, when that field hides what it holds.
const QLineEdit* secureField(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (!object) {
        QAccessibleInterface* iface = event->accessibleInterface();
        object = iface ? iface->object() : nullptr;
    }
    auto* field = qobject_cast<const QLineEdit*>(object);
    return field && field->echoMode() != QLineEdit::Normal ? field : nullptr;
}

// What the field shows for `text`: nothing at all without echo, else its mask character once per
// character (the style's, as the field paints it).
QString masked(const QLineEdit* field, const QString& text) {
    if (field->echoMode() == QLineEdit::NoEcho || text.isEmpty()) return QString();
    QStyleOptionFrame option;
    option.initFrom(field);
    const QChar mask(
        field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, field));
    return QString(text.size(), mask);
}

void forward(QAccessibleEvent* event) {
    if (g_nextHandler) return g_nextHandler(event);
    // No handler before this one: the bridge gets the event, as it would without any handler.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&filterUpdate);
}

QObject* objectOf(QAccessibleEvent* event) {
    if (QObject* object = event->object()) return object;
    QAccessibleInterface* iface = event->accessibleInterface();
    return iface ? iface->object() : nullptr;
}

// The focus as a screen reader was told of it last, and whether that came ahead of Qt's own event.
QPointer<QObject> g_focusTold;
bool g_focusToldAhead = false;

// A field that takes the focus moves its caret (or selects what it holds) before Qt reports the
// focus, and a screen reader that hears of a caret in a field before its focus takes the field for
// focused already and says nothing of it: the field's first visit would be silent. The focus is
// told first, and Qt's own report after it is dropped. The caret of a field without the focus (a
// screen fills its field as it comes, then focuses it) is not told at all: a screen reader asks
// about it later, finds the field focused by then and again says nothing of its focus.
bool orderFocus(QAccessibleEvent* event) {
    QObject* object = objectOf(event);
    switch (event->type()) {
        case QAccessible::Focus:
            if (g_focusToldAhead && object == g_focusTold) {
                g_focusToldAhead = false;
                return false;
            }
            g_focusTold = object;
            g_focusToldAhead = false;
            return true;
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
            if (object && object->isWidgetType() && !static_cast<QWidget*>(object)->hasFocus())
                return false;
            if (object && object == QApplication::focusWidget() && object != g_focusTold) {
                QAccessibleEvent focus(object, QAccessible::Focus);
                forward(&focus);
                g_focusTold = object;
                g_focusToldAhead = true;
            }
            return true;
        default:
            return true;
    }
}

void filterUpdate(QAccessibleEvent* event) {
    if (!orderFocus(event)) return;
    const QLineEdit* field = secureField(event);
    if (!field) return forward(event);
    QAccessibleInterface* iface = event->accessibleInterface();
    switch (event->type()) {
        case QAccessible::TextInserted: {
            auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
            QAccessibleTextInsertEvent shown(iface, e->changePosition(),
                                             masked(field, e->textInserted()));
            shown.setCursorPosition(e->cursorPosition());
            return forward(&shown);
        }
        case QAccessible::TextRemoved: {
            auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
            QAccessibleTextRemoveEvent shown(iface, e->changePosition(),
                                             masked(field, e->textRemoved()));
            shown.setCursorPosition(e->cursorPosition());
            return forward(&shown);
        }
        case QAccessible::TextUpdated: {
            auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
            QAccessibleTextUpdateEvent shown(iface, e->changePosition(),
                                             masked(field, e->textRemoved()),
                                             masked(field, e->textInserted()));
            shown.setCursorPosition(e->cursorPosition());
            return forward(&shown);
        }
        case QAccessible::ValueChanged: {
            auto* e = static_cast<QAccessibleValueChangeEvent*>(event);
            QAccessibleValueChangeEvent shown(iface, masked(field, e->value().toString()));
            return forward(&shown);
        }
        default:
            return forward(event);
    }
}

}  // namespace

void installAccessibleUpdateFilter() {
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&filterUpdate);
    if (previous != &filterUpdate) g_nextHandler = previous;
}

namespace {

const char* kAnnouncementProperty = "zt_announcement";

QAccessibleInterface* announcementAccessible(const QString&, QObject* object) {
    if (!object->isWidgetType() || !object->property(kAnnouncementProperty).isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

}  // namespace

void announce(QWidget* from, const QString& text) {
    if (!from || text.isEmpty() || !QAccessible::isActive()) return;
    QWidget* window = from->window();
    QWidget* note = nullptr;
    for (QObject* child : window->children())
        if (child->isWidgetType() && child->property(kAnnouncementProperty).isValid())
            note = static_cast<QWidget*>(child);
    if (!note) {
        installAccessibleFactory(&announcementAccessible);
        // Marked before it joins the window, where a screen reader asks about it at once.
        note = new QWidget();
        note->setProperty(kAnnouncementProperty, true);
        note->setObjectName(QStringLiteral("announcement"));
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        note->setFocusPolicy(Qt::NoFocus);
        note->setParent(window);
        note->setGeometry(0, 0, 1, 1);  // a transparent point: it draws nothing
    }
    // Shown again for each text: a screen reader speaks a notification as it comes into sight.
    note->hide();
    note->setAccessibleName(text);
    note->show();
}

void notifySelectedChanged(QWidget* view) {
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(view, changed);
    QAccessible::updateAccessibility(&event);
}

namespace {
struct ActionObserver {
    QPointer<const QObject> owner;
    std::function<void(QWidget*)> fn;
};
QList<ActionObserver>& actionObservers() {
    static QList<ActionObserver> observers;
    return observers;
}
}  // namespace

void observeAccessibleActions(const QObject* owner, std::function<void(QWidget* control)> fn) {
    if (owner && fn) actionObservers().append({owner, std::move(fn)});
}

void notifyAccessibleAction(QWidget* control) {
    QList<ActionObserver>& observers = actionObservers();
    observers.removeIf([](const ActionObserver& o) { return !o.owner; });
    // A copy: an observer may add another.
    const QList<ActionObserver> now = observers;
    for (const ActionObserver& o : now)
        if (o.owner) o.fn(control);
}

namespace {

const char* kLongPressName = "zt_long_press";

QAction* longPressOf(const QWidget* control) {
    return control->findChild<QAction*>(QLatin1String(kLongPressName), Qt::FindDirectChildrenOnly);
}

}  // namespace

void setLongPressAction(QWidget* control, const QObject* owner, std::function<void()> action) {
    if (!control) return;
    delete longPressOf(control);
    auto* held = new QAction(control);
    held->setObjectName(QLatin1String(kLongPressName));
    QObject::connect(held, &QAction::triggered, owner, std::move(action));
    QObject::connect(owner, &QObject::destroyed, held, &QObject::deleteLater);
}

bool runLongPressAction(QWidget* control) {
    QAction* held = control && control->isEnabled() ? longPressOf(control) : nullptr;
    if (!held) return false;
    held->trigger();
    return true;
}

ControlAccessible::ControlAccessible(QWidget* view, QAccessible::Role role, const QString& action)
    : QAccessibleWidget(view, role), action_(action) {}

QString ControlAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const QString given = widget()->accessibleName();
    return given.isEmpty() ? shownText(widget()) : given;
}

QStringList ControlAccessible::actionNames() const {
    QStringList names;
    if (widget()->isEnabled() && canTap()) names << action_;
    if (widget()->isEnabled() && longPressOf(widget()))
        names << QAccessibleActionInterface::showMenuAction();
    return names + QAccessibleWidget::actionNames();
}

void ControlAccessible::doAction(const QString& name) {
    notifyAccessibleAction(widget());
    if (name == action_) {
        if (widget()->isEnabled() && canTap()) tap();
        return;
    }
    if (name == QAccessibleActionInterface::showMenuAction() && runLongPressAction(widget()))
        return;
    QAccessibleWidget::doAction(name);
}

QStringList ControlAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

}  // namespace platform
