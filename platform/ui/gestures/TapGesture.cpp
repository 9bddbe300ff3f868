#include "platform/ui/gestures/TapGesture.h"

#include <QLineF>
#include <QMouseEvent>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/KeyboardFocus.h"

namespace platform {
namespace {
const char* kTapGestureProperty = "zt_tap_gesture";

qint64 nowMs() {
    return Clock::current().now().toMSecsSinceEpoch();
}

TapGesture* gestureOf(QWidget* view) {
    return qobject_cast<TapGesture*>(view->property(kTapGestureProperty).value<QObject*>());
}

// The recognizer that makes the view a button to a screen reader, if any.
TapGesture* exposedGestureOf(QWidget* view) {
    TapGesture* g = gestureOf(view);
    return g && g->isExposedToScreenReader() ? g : nullptr;
}
}  // namespace

// A view that takes taps is a button to a screen reader, named by what it shows unless its
// screen named it; the reader's press is a tap.
class TapTargetAccessible : public ControlAccessible {
public:
    explicit TapTargetAccessible(QWidget* view) : ControlAccessible(view, QAccessible::Client) {}

    QAccessible::Role role() const override {
        return exposedGestureOf(widget()) ? QAccessible::Button : QAccessibleWidget::role();
    }

    static QAccessibleInterface* factory(const QString&, QObject* object) {
        auto* w = qobject_cast<QWidget*>(object);
        return w && exposedGestureOf(w) ? new TapTargetAccessible(w) : nullptr;
    }

protected:
    bool canTap() const override { return exposedGestureOf(widget()); }
    void tap() override {
        if (TapGesture* g = exposedGestureOf(widget())) g->deliver(widget()->rect().center());
    }
};

namespace {
// Drops the screen reader's cached view of `view`, so the next query sees whether it takes taps.
void refreshAccessible(QWidget* view) {
    installAccessibleFactory(&TapTargetAccessible::factory);
    forgetAccessible(view);
    if (exposedGestureOf(view)) keyboard::setReachable(view);
}
}  // namespace

TapGesture::TapGesture(QObject* parent)
    : QObject(parent), interval_(new Timer(this)), held_(new Timer(this)) {
    connect(interval_, &Timer::fired, this, [this] { reset(); });
    connect(held_, &Timer::fired, this, [this] {
        if (mustFail_ && mustFail_->lastRecognizedMs_ >= heldPressMs_) return;
        deliver(heldPos_);
    });
}

TapGesture::TapGesture(QWidget* view, QObject* parent)
    : TapGesture(parent ? parent : static_cast<QObject*>(view)) {
    attach(view);
}

TapGesture::~TapGesture() {
    // The view may outlive its recognizer: it must not read as a button any longer.
    if (view_ && gestureOf(view_) == this) {
        view_->setProperty(kTapGestureProperty, QVariant());
        refreshAccessible(view_);
    }
}

void TapGesture::attach(QWidget* view) {
    if (view == view_) return;
    reset();
    held_->stop();
    if (view_) {
        view_->removeEventFilter(this);
        if (gestureOf(view_) == this) {
            view_->setProperty(kTapGestureProperty, QVariant());
            refreshAccessible(view_);
        }
    }
    view_ = view;
    if (view) {
        view->installEventFilter(this);
        view->setProperty(kTapGestureProperty, QVariant::fromValue<QObject*>(this));
        refreshAccessible(view);
    }
}

void TapGesture::setExposedToScreenReader(bool exposed) {
    if (exposed == exposed_) return;
    exposed_ = exposed;
    if (view_ && gestureOf(view_) == this) refreshAccessible(view_);
}

TapGesture* TapGesture::onTap(QWidget* view, const QObject* owner, std::function<void()> fn) {
    auto* tap = new TapGesture(view);
    connect(tap, &TapGesture::recognized, owner, [fn = std::move(fn)](QPointF) { fn(); });
    return tap;
}

bool TapGesture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) press(me->position());
            break;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (pressing_ && QLineF(me->position(), start_).length() > kAllowableMovement) reset();
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) release(me->position());
            break;
        }
        default:
            break;
    }
    // Only watches: the view and its parents handle the events as they would without it.
    return false;
}

void TapGesture::press(QPointF pos) {
    if (count_ == 0) firstPressMs_ = nowMs();
    interval_->stop();
    pressing_ = true;
    start_ = pos;
}

void TapGesture::release(QPointF pos) {
    if (!pressing_) return;
    pressing_ = false;
    if (!view_ || !QRectF(view_->rect()).contains(pos) ||
        QLineF(pos, start_).length() > kAllowableMovement) {
        reset();
        return;
    }
    if (++count_ < taps_) {
        interval_->start(kMultiTapIntervalMs, false);
        return;
    }
    const qint64 pressedAt = firstPressMs_;
    reset();
    if (mustFail_) {
        heldPos_ = pos;
        heldPressMs_ = pressedAt;
        held_->start(kMultiTapIntervalMs, false);
        return;
    }
    deliver(pos);
}

void TapGesture::reset() {
    interval_->stop();
    pressing_ = false;
    count_ = 0;
}

void TapGesture::deliver(QPointF pos) {
    lastRecognizedMs_ = nowMs();
    // Last: the handler may delete the view and with it this recognizer.
    emit recognized(pos);
}

}  // namespace platform
