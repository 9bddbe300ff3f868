#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>
#include <functional>

#include "platform/foundation/Clock.h"

namespace platform {

// A value moved over a duration on the platform clock, then a completion: tests run a 0.5-s
// resize in virtual time. The animation steps once per frame (kFrameMs) with the eased progress
// (0 to 1; the last step is exactly 1), then runs its completion once. It belongs to its owner:
// when the owner is destroyed it stops, and neither steps nor completion run any more.
class Animation : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void(qreal progress)>;
    using Completion = std::function<void()>;
    static constexpr qint64 kFrameMs = 16;

    // The phone's standard curve: slow at both ends.
    static QEasingCurve easeInOut();

    // Starts at once. A duration of 0 or less applies the end at once and completes right after.
    static Animation* start(QObject* owner, qint64 durationMs, Step step, Completion done = {},
                            const QEasingCurve& curve = easeInOut());

    qint64 duration() const { return duration_; }
    bool isRunning() const { return running_; }
    // Jumps to the end: the last step, then the completion.
    void finish();
    // Stops where it is; the completion still runs (a replaced animation ends so).
    void interrupt();
    // Stops where it is; nothing more runs.
    void cancel();

private:
    Animation(QObject* owner, qint64 durationMs, Step step, Completion done,
              const QEasingCurve& curve);
    void tick();
    void end(bool applyLast, bool complete);

    qint64 duration_;
    qint64 elapsed_ = 0;
    Step step_;
    Completion done_;
    QEasingCurve curve_;
    Timer* timer_;
    bool running_ = true;
};

// Linear blends of the values the screens animate.
inline qreal interpolate(qreal a, qreal b, qreal t) {
    return a + (b - a) * t;
}
QPointF interpolate(const QPointF& a, const QPointF& b, qreal t);
QRectF interpolate(const QRectF& a, const QRectF& b, qreal t);
QRect interpolate(const QRect& a, const QRect& b, qreal t);
QColor interpolate(const QColor& a, const QColor& b, qreal t);

// Moves a value from `from` to `to`, handing each step to apply.
template <typename T>
Animation* animateValue(QObject* owner, T from, T to, qint64 durationMs,
                        std::function<void(const T&)> apply, Animation::Completion done = {}) {
    return Animation::start(
        owner, durationMs,
        [from, to, apply = std::move(apply)](qreal t) { apply(interpolate(from, to, t)); },
        std::move(done));
}

// Moves the view's frame (in its parent) to `to`. Bound to the view; a new frame animation of
// the same view replaces a running one, which stops where it is and runs its completion.
Animation* animateGeometry(QWidget* view, const QRect& to, qint64 durationMs,
                           Animation::Completion done = {});
// The frame a running frame animation of the view ends at, else the view's frame.
QRect targetGeometry(const QWidget* view);
// Fades the view to `opacity` (0 to 1). Bound to the view; replaces a running fade of it.
Animation* animateOpacity(QWidget* view, qreal opacity, qint64 durationMs,
                          Animation::Completion done = {});
// The opacity the view is drawn with (1 when never faded).
qreal opacity(const QWidget* view);

// The same two with a completion bound to `owner` as well as to the view: it runs only while
// both live (a transition's context, a screen that outlives or dies before the view).
Animation* animateGeometry(QWidget* view, const QRect& to, qint64 durationMs, const QObject* owner,
                           Animation::Completion done);
Animation* animateOpacity(QWidget* view, qreal opacity, qint64 durationMs, const QObject* owner,
                          Animation::Completion done);

}  // namespace platform
