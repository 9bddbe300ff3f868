/*
 * Supplies the real and virtual clocks behind Clock::current(), and after() and Timer, which
 * schedule on whichever clock is current at the call. RealClock gives each callback a single-shot
 * QTimer and keeps it by id so cancel() can stop it. VirtualClock keeps callbacks in a map ordered
 * by due time, then id, and runs them only inside advance(). Timer holds at most one scheduled id
 * and rearms itself from its own callback when repeating.
 */
#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {
namespace {
Clock* g_installed = nullptr;
}

// An installed clock wins; otherwise a RealClock made on first use serves every caller.
Clock& Clock::current() {
    if (g_installed) return *g_installed;
    static RealClock real;
    return real;
}

void Clock::install(Clock* clock) {
    g_installed = clock;
}

QDateTime RealClock::now() const {
    return QDateTime::currentDateTime();
}

Clock::TimerId RealClock::schedule(qint64 ms, std::function<void()> fn) {
    TimerId id = next_++;
    auto* t = new QTimer(QCoreApplication::instance());
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    timers_[id] = t;
    // The entry is erased before fn runs, so fn may schedule or cancel freely; deleteLater because
    // the timer is still emitting.
    QObject::connect(t, &QTimer::timeout, t, [this, id, t, fn = std::move(fn)]() {
        timers_.erase(id);
        t->deleteLater();
        fn();
    });
    t->start(int(std::max<qint64>(0, ms)));
    return id;
}

void RealClock::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // The QPointer is null when the timer was already destroyed, so only a live timer is stopped.
    if (auto* t = static_cast<QTimer*>(it->second.data())) {
        t->stop();
        t->deleteLater();
    }
    timers_.erase(it);
}

VirtualClock::VirtualClock(QDateTime start) : now_(std::move(start)) {}

Clock::TimerId VirtualClock::schedule(qint64 ms, std::function<void()> fn) {
    TimerId id = next_++;
    // Keyed by (due, id): equal due times run in the order scheduled, since ids only grow;
    // schedule(100) twice at time 0 gives (100,1) then (100,2).
    pending_.emplace(std::make_pair(nowMs_ + std::max<qint64>(0, ms), id), std::move(fn));
    return id;
}

// A linear scan, since the map is ordered by time rather than id.
void VirtualClock::cancel(TimerId id) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->first.second == id) {
            pending_.erase(it);
            return;
        }
    }
}

// Each callback sees now() at its own due time, and begin() is read again after each one. Example:
// at 0, fn is scheduled for 50 and schedules another callback for 30 later. advance(100) runs fn
// at 50, then the new callback at 80, and ends at 100.
void VirtualClock::advance(qint64 ms) {
    const qint64 target = nowMs_ + std::max<qint64>(0, ms);
    while (!pending_.empty() && pending_.begin()->first.first <= target) {
        auto it = pending_.begin();
        const qint64 due = it->first.first;
        auto fn = std::move(it->second);
        pending_.erase(it);
        now_ = now_.addMSecs(due - nowMs_);
        nowMs_ = due;
        fn();
    }
    now_ = now_.addMSecs(target - nowMs_);
    nowMs_ = target;
}

// bound tells a null owner, whose fn always runs, from an owner destroyed since.
Clock::TimerId after(qint64 ms, const QObject* owner, std::function<void()> fn) {
    QPointer<const QObject> guard(owner);
    const bool bound = owner != nullptr;
    return Clock::current().schedule(ms, [guard, bound, fn = std::move(fn)]() {
        if (bound && !guard) return;
        fn();
    });
}

Timer::Timer(QObject* parent) : QObject(parent) {}

Timer::Timer(QObject* owner, std::function<void()> onFire) : QObject(owner) {
    if (onFire) connect(this, &Timer::fired, this, std::move(onFire));
}

Timer::~Timer() {
    stop();
}

// Restarting cancels any pending firing; a held timer is only marked started.
void Timer::start(qint64 intervalMs, bool repeats) {
    stop();
    interval_ = intervalMs;
    repeats_ = repeats;
    started_ = true;
    if (!held_) arm();
}

void Timer::stop() {
    if (id_) Clock::current().cancel(id_);
    id_ = 0;
    started_ = false;
}

void Timer::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (held_) {
        if (id_) Clock::current().cancel(id_);
        id_ = 0;
    } else if (started_ && !id_) {
        arm();
    }
}

// Rearming comes before the signal, so a slot that calls stop() also cancels the next firing.
void Timer::arm() {
    QPointer<Timer> self(this);
    id_ = Clock::current().schedule(interval_, [self]() {
        if (!self) return;
        self->id_ = 0;
        if (self->repeats_)
            self->arm();
        else
            self->started_ = false;
        emit self->fired();
    });
}

}  // namespace platform
