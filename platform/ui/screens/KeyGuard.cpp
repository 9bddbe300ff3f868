/*
 * While active, an application-wide event filter swallows key, shortcut-override and input-method
 * events aimed at the layer's window. setActive installs or removes that filter, and the
 * destructor deactivates it, so no filter outlives the guard.
 */
#include "platform/ui/screens/KeyGuard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform {

KeyGuard::KeyGuard(QWidget* layer, Inside inside)
    : QObject(layer), layer_(layer), inside_(inside) {}

KeyGuard::~KeyGuard() {
    setActive(false);
}

void KeyGuard::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool KeyGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || !layer_ || widget->window() != layer_->window()) return false;
            const bool inside = widget == layer_ || layer_->isAncestorOf(widget);
            // True swallows the event. With Blocked, the layer's own widgets are swallowed too;
            // other windows, non-widgets, or a destroyed layer (layer_ null) always pass.
            return !(inside && inside_ == Inside::LetThrough);
        }
        default:
            return false;
    }
}

}  // namespace platform
