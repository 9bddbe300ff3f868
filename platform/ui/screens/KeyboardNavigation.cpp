#include "platform/ui/screens/KeyboardNavigation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/lists/ScrollView.h"

namespace platform {

// Drawn over the window around the control that has the focus, inside its edges (a row that spans
// the whole width would lose a ring drawn outside them), and only as far as the control is in
// sight within what holds it (a row half scrolled out of its list); whatever lies over it for a
// moment (a screen sliding away) cuts nothing. It takes no touch and is no part of the accessible
// tree (the window lists its layers only).
class FocusRing : public QWidget {
public:
    static constexpr qreal kWidthPt = 2;
    static constexpr qreal kRadiusPt = 4;

    explicit FocusRing(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { follow(); });
    }

    // Shown while the keyboard is in use, from a key press to the next touch or screen reader
    // action.
    void setKeyboardInUse(bool inUse) {
        if (inUse == inUse_) return;
        inUse_ = inUse;
        place();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(visible_.translated(-geometry().topLeft()));
        p.setPen(QPen(QColor(0, 122, 255), kWidthPt));
        p.setBrush(Qt::NoBrush);
        const qreal inset = kWidthPt / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadiusPt,
                          kRadiusPt);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            default:
                break;
        }
        return false;
    }

private:
    // Watches the focused control and everything that holds it: a list that scrolls moves the
    // row without the row moving within its parent.
    void follow() {
        for (const auto& w : watched_)
            if (w) w->removeEventFilter(this);
        watched_.clear();
        target_ = window()->focusWidget();
        for (QWidget* w = target_; w && w != window(); w = w->parentWidget()) {
            w->installEventFilter(this);
            watched_.append(w);
        }
        place();
    }

    void place() {
        QWidget* w = target_.data();
        if (!inUse_ || !w || !w->isVisible() || w->window() != window()) return hide();
        // A web page shows the focus among its links itself.
        if (keyboard::keysTakenBy(w)) return hide();
        const QRect at(w->mapTo(window(), QPoint(0, 0)), w->size());
        visible_ = at & window()->rect();
        for (QWidget* p = w->parentWidget(); p && p != window(); p = p->parentWidget())
            visible_ &= QRect(p->mapTo(window(), QPoint(0, 0)), p->size());
        if (visible_.isEmpty()) return hide();
        setGeometry(at);
        show();
        raise();
        update();
    }

    bool inUse_ = false;
    QPointer<QWidget> target_;
    QList<QPointer<QWidget>> watched_;
    QRect visible_;  // window coordinates
};

namespace keyboard {
namespace {

QWidget* topmost(const QList<QWidget*>& widgets) {
    for (qsizetype i = widgets.size() - 1; i >= 0; --i)
        if (widgets[i]->isVisible()) return widgets[i];
    return nullptr;
}

}  // namespace

bool holds(const QWidget* view, const QWidget* w) {
    return w && view && (w == view || view->isAncestorOf(w));
}

namespace {
// The layers in sight inside `scope` (a screen's bars, a sheet on its way out), in the order of
// its children.
QList<Layer*> layersWithin(const QWidget* scope) {
    QList<Layer*> out;
    for (QWidget* w : scope->findChildren<QWidget*>())
        if (Layer* layer = layerOf(w); layer && w->isVisible()) out.append(layer);
    return out;
}
}  // namespace

QWidget* scope(const QWidget* window) {
    Layer* outer = window ? layerOf(window) : nullptr;
    QWidget* top = outer ? outer->focusScope() : nullptr;
    if (!top) return nullptr;
    // A layer laid over part of it (a sheet, a picker) holds the focus while it is up.
    QList<QWidget*> inner;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (Layer* layer = layerOf(w))
            if (QWidget* held = layer->focusScope()) inner.append(held);
    if (QWidget* sheet = topmost(inner)) return sheet;
    return top;
}

void focusInto(QWidget* view, QWidget* left) {
    QWidget* window = view ? view->window() : nullptr;
    if (!window || !view->isVisible()) return;
    if (!holds(scope(window), view)) return;
    QWidget* focused = window->focusWidget();
    // Back where it was as the view went (before the control a page stack gave it to).
    if (left && left != view && holds(view, left) && isReachable(left)) {
        if (focused != left) left->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Qt's page stacks hand the focus to a page that comes, even to an unnamed one: only a control
    // the screen focused counts as its own choice.
    if (holds(view, focused) && focused->isVisible() && isReachable(focused)) return;
    // A tab chosen from the keyboard keeps the focus as its screen comes.
    if (selectsScreen(focused) && focused->isVisible() && holds(scope(window), focused)) return;
    QWidget* target = nullptr;
    if (isNamedScreen(view)) {
        target = view;
    } else {
        const QList<QWidget*> reachable = chain(view);
        for (QWidget* w : reachable)
            if (!target && isNamedScreen(w)) target = w;
        if (!target && !reachable.isEmpty()) target = reachable.first();
    }
    if (target) target->setFocus(Qt::OtherFocusReason);
}

void restoreFocus(QWidget* target, QWidget* window) {
    if (!window) return;
    if (target && target->window() == window && target->isVisible() && target->isEnabled()) {
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
    focusInto(scope(window));
}

}  // namespace keyboard

KeyboardNavigator::KeyboardNavigator(QWidget* window)
    : QObject(window), window_(window), ring_(new FocusRing(window)) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && now->window() == window_) last_ = now;
        if (!old || old->window() != window_) return;
        // A form that lets go of its field (a toast about what was typed, a request on its way)
        // leaves nothing focused; a button that turns disabled (a code sent, its count running)
        // hands it on by the order the controls were made in: a keyboard user gets it back.
        if (!now)
            regainFocus(old, nullptr);
        else if (!old->isEnabled() && now->window() == window_)
            regainFocus(old, now);
    });
    // A screen reader's press is no key: what it leads to (the screen behind, after "返回")
    // shows no ring. The presses Return and Space make run inside a key press and keep it.
    observeAccessibleActions(this, [this](QWidget* control) {
        if (!inKeyPress_ && control && control->window() == window_) ring_->setKeyboardInUse(false);
    });
}

void KeyboardNavigator::regainFocus(QWidget* lost, QWidget* handedTo) {
    if (!navigating_) return;  // touched (or only typed): the focus stays put away, as on the phone
    const QRect at(lost->mapTo(window_, QPoint(0, 0)), lost->size());
    // Once the code that let go of it is done: it may have opened a screen or an alert, which
    // take the focus themselves, or put another control in the lost one's place.
    QMetaObject::invokeMethod(
        this,
        [this, lost = QPointer<QWidget>(lost), handedTo = QPointer<QWidget>(handedTo), at] {
            if (!navigating_ || !window_->isActiveWindow()) return;
            QWidget* focused = window_->focusWidget();
            if (focused && focused->isVisible() && focused != handedTo) return;
            QWidget* within = keyboard::scope(window_);
            if (!within) return;
            if (lost && keyboard::holds(within, lost) && keyboard::isReachable(lost)) {
                lost->setFocus(Qt::OtherFocusReason);
                return;
            }
            // The control now in its place, else the one after it in reading order (the screens
            // that hold them aside).
            QList<QWidget*> controls;
            QList<QRect> rects;
            for (QWidget* w : keyboard::chain(within)) {
                if (keyboard::isNamedScreen(w)) continue;
                controls.append(w);
                rects.append(QRect(w->mapTo(window_, QPoint(0, 0)), w->size()));
            }
            QWidget* next = nullptr;
            for (qsizetype i = 0; i < controls.size(); ++i)
                if (rects[i].contains(at.center())) next = controls[i];
            if (!next) {
                rects.append(at);
                const QList<qsizetype> order = readingOrder(rects);
                const qsizetype after = order.indexOf(controls.size()) + 1;
                if (after < order.size()) next = controls[order[after]];
            }
            if (!next) return keyboard::focusInto(within);
            if (next != focused) next->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

QWidget* KeyboardNavigator::lastFocused() const {
    QWidget* focused = window_->focusWidget();
    return focused ? focused : last_.data();
}

bool KeyboardNavigator::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) {
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window_)
            ring_->setKeyboardInUse(false);
        navigating_ = false;
        return false;
    }
    if (type == QEvent::Hide && navigating_ && watched->isWidgetType()) {
        // The focused control goes out of sight (a button that gives way to another, a field
        // put away): Qt would hand the focus on by the order the controls were made in. It is put
        // away instead, and taken again as after a form let go of it.
        QWidget* focused = window_->focusWidget();
        auto* hidden = static_cast<QWidget*>(watched);
        if (focused && keyboard::holds(hidden, focused)) focused->clearFocus();
        return false;
    }
    if (type != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // A key goes to the focused control first and then, unless taken, to the widgets that hold
    // it: it is handled once, where it starts.
    QWidget* focused = window_->focusWidget();
    if (watched != (focused && focused->hasFocus() ? focused : window_)) return false;
    ring_->setKeyboardInUse(true);
    // Keys a phone's keyboard does not have: the student moves around by keys alone. Typing
    // (Return included) is what a finger does on the phone too.
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            navigating_ = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (!keyboard::isTextInput(focused)) navigating_ = true;
            break;
        default:
            break;
    }
    const bool outer = inKeyPress_;
    inKeyPress_ = true;
    const bool taken = keyPress(static_cast<QKeyEvent*>(event));
    inKeyPress_ = outer;
    return taken;
}

bool KeyboardNavigator::keyPress(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QWidget* focused = window_->focusWidget();
    if (focused && !focused->hasFocus()) focused = nullptr;
    // A web page moves among its links and follows them itself, and hands the focus back past
    // its ends (Window::focusNextPrevChild).
    if (focused && keyboard::keysTakenBy(focused) && event->key() != Qt::Key_Escape) return false;
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            moveFocus(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            return true;
        case Qt::Key_Escape:
            return escape();
        case Qt::Key_Menu:
            return runLongPressAction(focused);
        case Qt::Key_F10:
            return (event->modifiers() & Qt::ShiftModifier) && runLongPressAction(focused);
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            if (!focused) return false;
            if (auto* field = qobject_cast<QLineEdit*>(focused)) {
                if (event->key() == Qt::Key_Space || field->isReadOnly()) return false;
                return fieldReturn(field);
            }
            if (keyboard::isTextInput(focused)) return false;
            return keyboard::press(focused);
        }
        default:
            return false;
    }
}

void KeyboardNavigator::moveFocus(bool forward) {
    const QList<QWidget*> reachable = keyboard::chain(keyboard::scope(window_));
    if (reachable.isEmpty()) return;
    QWidget* focused = window_->focusWidget();
    qsizetype at = -1;
    for (QWidget* w = focused; w && at < 0; w = w->parentWidget()) at = reachable.indexOf(w);
    const qsizetype n = reachable.size();
    const qsizetype next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    // A list makes only the rows in sight: leaving one, the focus goes first to what it holds out
    // of sight (the rows to come, its footer, the header it scrolled away).
    for (QWidget* w = focused; w && w != window_; w = w->parentWidget()) {
        auto* list = qobject_cast<ScrollView*>(w);
        if (!list || w == focused) continue;
        // (A list that is itself a screen named by its title is a stop outside its rows.)
        const bool leaves = reachable[next] == list || !list->isAncestorOf(reachable[next]);
        if (leaves && list->focusBeyond(focused, forward)) return;
    }
    reachable[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Return in a field: on to the next field, or from the last one the form's main button (else the
// screen's right bar item, the submit of an editor).
bool KeyboardNavigator::fieldReturn(QLineEdit* field) {
    QWidget* within = keyboard::scope(window_);
    const QList<QWidget*> reachable = keyboard::chain(within);
    const qsizetype at = reachable.indexOf(field);
    if (at < 0) return false;
    for (qsizetype i = at + 1; i < reachable.size(); ++i) {
        if (auto* next = qobject_cast<QLineEdit*>(reachable[i]); next && !next->isReadOnly()) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // The layer in front first: an alert's form (an account and its password) runs its one
    // action besides the cancel.
    if (keyboard::Layer* front = keyboard::layerOf(within); front && front->pressReturn())
        return true;
    for (QWidget* w : reachable) {
        if (auto* button = qobject_cast<Button*>(w); button && button->isDefault()) {
            button->click();
            return true;
        }
    }
    for (keyboard::Layer* layer : keyboard::layersWithin(within))
        if (layer->pressReturn()) return true;
    return false;
}

// Escape: what the cancel of the alert or sheet in front does, else the back button's tap.
bool KeyboardNavigator::escape() {
    QWidget* within = keyboard::scope(window_);
    if (!within) return false;
    if (keyboard::Layer* front = keyboard::layerOf(within); front && front->pressEscape())
        return true;
    for (keyboard::Layer* layer : keyboard::layersWithin(within))
        if (layer->pressEscape()) return true;
    for (QWidget* w : within->findChildren<QWidget*>()) {
        // A back button, or a screen whose tap closes it (the photo viewer).
        if (keyboard::isBackButton(w) && w->isVisible() && w->isEnabled() && keyboard::press(w))
            return true;
    }
    return false;
}

}  // namespace platform
