/*
 * Reports drags on a view through an event filter that never consumes an event. A left press
 * records the global start point. Moves past kMinimumMovement emit Began once and then Changed,
 * each with the translation from the start, and the left release emits Ended. Global positions
 * keep the translation steady even if the view moves while it is dragged.
 */
#include "platform/ui/gestures/PanGesture.h"

#include <QLineF>
#include <QMouseEvent>

namespace platform {

PanGesture::PanGesture(QWidget* view) : QObject(view), view_(view) {
    if (view) view->installEventFilter(this);
}

bool PanGesture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) break;
            pressing_ = true;
            panning_ = false;
            start_ = me->globalPosition();
            break;
        }
        case QEvent::MouseMove: {
            if (!pressing_) break;
            const QPointF moved = static_cast<QMouseEvent*>(event)->globalPosition() - start_;
            // Example: a move of (6, 8) is exactly 10 points long, which does not exceed the
            // limit, so no Began; a move of (6, 9) begins the pan.
            if (!panning_ && QLineF(QPointF(), moved).length() <= kMinimumMovement) break;
            const State state = panning_ ? State::Changed : State::Began;
            panning_ = true;
            emit recognized(state, moved);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // Releases of other buttons leave a pan in progress going.
            if (!pressing_ || me->button() != Qt::LeftButton) break;
            pressing_ = false;
            if (panning_) {
                panning_ = false;
                emit recognized(State::Ended, me->globalPosition() - start_);
            }
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace platform
