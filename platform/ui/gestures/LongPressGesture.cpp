/*
 * Recognises a held left press on a widget through an event filter, emitting recognized at the
 * press point once the platform Timer fires. A press starts the timer. Moving more than
 * kAllowableMovement before it fires cancels the press. Firing sets fired_, so the release that
 * follows is swallowed. A screen reader's or the keyboard's long press emits at the widget's
 * centre.
 */
#include "platform/ui/gestures/LongPressGesture.h"

#include <QAbstractButton>
#include <QMouseEvent>

#include "platform/ui/controls/Accessible.h"

namespace platform {
namespace {
constexpr qreal kAllowableMovement = 10;
}

LongPressGesture::LongPressGesture(QWidget* target, qint64 minimumPressMs)
    : QObject(target), target_(target), timer_(new Timer(this)), minimumMs_(minimumPressMs) {
    target->installEventFilter(this);
    connect(timer_, &Timer::fired, this, [this]() {
        if (!pressing_ || !target_) return;
        fired_ = true;
        emit recognized(start_);
    });
    // A screen reader's or the keyboard's long press: held in the middle.
    setLongPressAction(target, this, [this] {
        if (target_) emit recognized(QRectF(target_->rect()).center());
    });
}

bool LongPressGesture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) return false;
            pressing_ = true;
            fired_ = false;
            start_ = me->position();
            timer_->start(minimumMs_, false);
            return false;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (pressing_ && !fired_ &&
                QLineF(me->position(), start_).length() > kAllowableMovement) {
                pressing_ = false;
                timer_->stop();
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const bool swallow = fired_;
            pressing_ = false;
            fired_ = false;
            timer_->stop();
            if (swallow) {
                // The swallowed release would otherwise leave a button drawn as pressed.
                if (auto* b = qobject_cast<QAbstractButton*>(target_.data())) b->setDown(false);
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace platform
