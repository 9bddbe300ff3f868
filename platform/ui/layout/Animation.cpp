/*
 * Runs timed animations on the platform Timer. Each tick adds the timer's interval to the elapsed
 * time and hands the eased progress to the step. end() runs the last step and the completion at
 * most once, then the animation deletes itself. animateGeometry and animateOpacity build view
 * animations on top and tag a running one by object name, so a new call on the same view
 * interrupts it and targetGeometry can read where it is heading.
 */
#include "platform/ui/layout/Animation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <cmath>

namespace platform {
namespace {
// Object names that mark a view's running frame or fade animation; runningAnimation matches on
// them.
const char* kGeometryAnimation = "zt_geometry_animation";
const char* kOpacityAnimation = "zt_opacity_animation";

// The view's running animation of the given kind (a child of the view while it runs).
Animation* runningAnimation(const QWidget* view, const char* kind) {
    // Only direct children are searched, and an ended animation still waiting for deleteLater
    // fails the isRunning test.
    for (Animation* a : view->findChildren<Animation*>(QString(), Qt::FindDirectChildrenOnly))
        if (a->isRunning() && a->objectName() == QLatin1String(kind)) return a;
    return nullptr;
}
}  // namespace

QEasingCurve Animation::easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Parented to the owner, so destroying the owner deletes the animation and its timer, and no
// further tick, step or completion runs. A negative duration becomes 0.
Animation::Animation(QObject* owner, qint64 durationMs, Step step, Completion done,
                     const QEasingCurve& curve)
    : QObject(owner),
      duration_(std::max<qint64>(0, durationMs)),
      step_(std::move(step)),
      done_(std::move(done)),
      curve_(curve),
      timer_(new Timer(this)) {
    connect(timer_, &Timer::fired, this, [this] { tick(); });
}

Animation* Animation::start(QObject* owner, qint64 durationMs, Step step, Completion done,
                            const QEasingCurve& curve) {
    auto* a = new Animation(owner, durationMs, std::move(step), std::move(done), curve);
    if (a->duration_ == 0) {
        // The end shows at once; the completion follows, as after any animation, later.
        QPointer<Animation> self(a);
        if (a->step_) a->step_(1.0);
        if (self) self->timer_->start(0, false);
        return self;
    }
    // The first frame lasts at most kFrameMs: a 10 ms animation ticks once, at 10 ms.
    a->timer_->start(std::min(kFrameMs, a->duration_), false);
    return a;
}

void Animation::tick() {
    // A zero-duration animation already showed its end in start, so its single tick only completes
    // it.
    if (duration_ == 0) return end(false, true);
    // With a duration of 40, ticks come at 16 (progress 0.4), 32 (0.8) and 40, where end applies
    // exactly 1.
    elapsed_ += timer_->interval();
    if (elapsed_ >= duration_) return end(true, true);
    // The last frame falls exactly on the end.
    timer_->start(std::min(kFrameMs, duration_ - elapsed_), false);
    // The timer is restarted before the step, so a step that ends the animation leaves the timer
    // stopped.
    if (step_) step_(curve_.valueForProgress(qreal(elapsed_) / qreal(duration_)));
}

void Animation::finish() {
    end(true, true);
}

void Animation::interrupt() {
    end(false, true);
}

void Animation::cancel() {
    end(false, false);
}

void Animation::end(bool applyLast, bool complete) {
    // Every end after the first does nothing, whichever of tick, finish, interrupt or cancel comes
    // first.
    if (!running_) return;
    running_ = false;
    timer_->stop();
    // Moving the callbacks out means each runs at most once, even if one of them reenters end.
    Step step = std::move(step_);
    Completion done = std::move(done_);
    QPointer<Animation> self(this);
    deleteLater();
    // Either call may destroy the owner, and this animation with it.
    if (applyLast && step) step(1.0);
    if (self && complete && done) done();
}

QPointF interpolate(const QPointF& a, const QPointF& b, qreal t) {
    return a + (b - a) * t;
}

// Blends the top-left corner and the size, not the opposite corner: (0,0,100,100) to (100,0,50,50)
// at 0.5 gives (50,0,75,75).
QRectF interpolate(const QRectF& a, const QRectF& b, qreal t) {
    return QRectF(
        interpolate(a.topLeft(), b.topLeft(), t),
        QSizeF(interpolate(a.width(), b.width(), t), interpolate(a.height(), b.height(), t)));
}

QRect interpolate(const QRect& a, const QRect& b, qreal t) {
    const QRectF r = interpolate(QRectF(a), QRectF(b), t);
    // x, y, width and height are rounded separately: a width blended from 0 to 15 at 0.5 is 7.5
    // and becomes 8.
    return QRect(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height()));
}

QColor interpolate(const QColor& a, const QColor& b, qreal t) {
    // Both ends are converted to RGB first, so colours given in other specs blend channel by
    // channel, alpha included.
    const QColor ra = a.toRgb(), rb = b.toRgb();
    return QColor::fromRgbF(float(interpolate(ra.redF(), rb.redF(), t)),
                            float(interpolate(ra.greenF(), rb.greenF(), t)),
                            float(interpolate(ra.blueF(), rb.blueF(), t)),
                            float(interpolate(ra.alphaF(), rb.alphaF(), t)));
}

Animation* animateGeometry(QWidget* view, const QRect& to, qint64 durationMs,
                           Animation::Completion done) {
    // The old animation's completion runs without a jump to its end, and the start frame is read
    // afterwards, so the new one carries on from where the old one stopped.
    if (Animation* old = runningAnimation(view, kGeometryAnimation)) old->interrupt();
    const QRect from = view->geometry();
    QPointer<QWidget> target(view);
    Animation* a = Animation::start(
        view, durationMs,
        [target, from, to](qreal t) {
            if (target) target->setGeometry(interpolate(from, to, t));
        },
        std::move(done), Animation::easeInOut());
    // a is null when the first step destroyed the view. Only a live, running animation gets the
    // tag and the target that targetGeometry reads.
    if (a && a->isRunning()) {
        a->setObjectName(QLatin1String(kGeometryAnimation));
        a->setProperty("target", to);
    }
    return a;
}

QRect targetGeometry(const QWidget* view) {
    if (Animation* a = runningAnimation(view, kGeometryAnimation))
        return a->property("target").toRect();
    return view->geometry();
}

qreal opacity(const QWidget* view) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

Animation* animateOpacity(QWidget* view, qreal to, qint64 durationMs, Animation::Completion done) {
    if (Animation* old = runningAnimation(view, kOpacityAnimation)) old->interrupt();
    to = std::clamp<qreal>(to, 0, 1);
    // Read after the interrupt, so a replaced fade continues from its current opacity.
    const qreal from = opacity(view);
    QPointer<QWidget> target(view);
    auto apply = [target, to](qreal value) {
        if (!target) return;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(target->graphicsEffect());
        // Fully opaque, a view is painted as it is: an effect left on it would keep a copy of its
        // pixels and paint that, as it stood at some frame of the fade.
        if (value >= 1) {
            // Setting a null effect removes and deletes the existing one.
            if (effect) target->setGraphicsEffect(nullptr);
            return;
        }
        if (!effect) {
            // The effect is created on the first frame below full opacity, as a child of the view.
            effect = new QGraphicsOpacityEffect(target);
            target->setGraphicsEffect(effect);
        }
        effect->setOpacity(value);
    };
    Animation* a = Animation::start(
        view, durationMs, [apply, from, to](qreal t) { apply(interpolate(from, to, t)); },
        std::move(done), Animation::easeInOut());
    if (a && a->isRunning()) a->setObjectName(QLatin1String(kOpacityAnimation));
    return a;
}

namespace {
Animation::Completion boundTo(const QObject* owner, Animation::Completion done) {
    // An empty completion stays empty rather than being wrapped.
    if (!done) return {};
    return [guard = QPointer<const QObject>(owner), done = std::move(done)] {
        // The completion runs only while owner lives; the animation, a child of the view, already
        // ends with the view.
        if (guard) done();
    };
}
}  // namespace

Animation* animateGeometry(QWidget* view, const QRect& to, qint64 durationMs, const QObject* owner,
                           Animation::Completion done) {
    return animateGeometry(view, to, durationMs, boundTo(owner, std::move(done)));
}

Animation* animateOpacity(QWidget* view, qreal to, qint64 durationMs, const QObject* owner,
                          Animation::Completion done) {
    return animateOpacity(view, to, durationMs, boundTo(owner, std::move(done)));
}

}  // namespace platform
