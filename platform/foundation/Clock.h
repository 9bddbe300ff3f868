#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

namespace platform {

// "Now", timers and delays of the whole application go through the current clock, so tests can
// install a VirtualClock and run a 60-second countdown in no time. Callbacks run on the main
// thread.
class Clock {
public:
    using TimerId = quint64;
    virtual ~Clock() = default;

    static Clock& current();
    // Installs a clock (tests); nullptr restores the real one. The caller keeps ownership.
    static void install(Clock* clock);

    virtual QDateTime now() const = 0;
    // Runs fn once after ms milliseconds. The id cancels it.
    virtual TimerId schedule(qint64 ms, std::function<void()> fn) = 0;
    virtual void cancel(TimerId id) = 0;
};

class RealClock : public Clock {
public:
    QDateTime now() const override;
    TimerId schedule(qint64 ms, std::function<void()> fn) override;
    void cancel(TimerId id) override;

private:
    TimerId next_ = 1;
    // Each pending callback waits on a single-shot timer that the application owns, so a timer
    // still pending when the application quits is freed with it.
    std::map<TimerId, QPointer<QObject>> timers_;
};

// Time stands still until a test advances it; due callbacks then run in order of their time.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1780000000));
    QDateTime now() const override { return now_; }
    TimerId schedule(qint64 ms, std::function<void()> fn) override;
    void cancel(TimerId id) override;

    // Moves time forward by ms, running every callback that falls due on the way (also those
    // scheduled by the callbacks themselves).
    void advance(qint64 ms);
    // Runs everything that is due now without moving time.
    void runDue() { advance(0); }
    int pendingCount() const { return int(pending_.size()); }

private:
    struct Pending {
        qint64 due;
        TimerId id;
        std::function<void()> fn;
    };
    QDateTime now_;
    qint64 nowMs_ = 0;
    TimerId next_ = 1;
    std::map<std::pair<qint64, TimerId>, std::function<void()>> pending_;
};

// Runs fn after ms on the current clock, unless `owner` has been destroyed by then (fn may
// capture the owner freely). Only code that lives as long as the application passes null.
Clock::TimerId after(qint64 ms, const QObject* owner, std::function<void()> fn);

// A repeating or single-shot timer on the current clock; stops when destroyed. Made with an
// owner, it is the owner's child: it stops when the owner dies and runs onFire on every firing.
//
// A timer can be held (platform::runWhileVisible holds a screen's timers while the screen is out
// of sight): it stays started but does not fire; let go, it runs on with a whole interval.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    Timer(QObject* owner, std::function<void()> onFire);
    ~Timer() override;
    void start(qint64 intervalMs, bool repeats = true);
    void stop();
    void setHeld(bool held);
    bool isHeld() const { return held_; }
    // Started and not stopped since (a single-shot timer until it fired), held or not.
    bool isStarted() const { return started_; }
    // It will fire: started and not held.
    bool isActive() const { return id_ != 0; }
    qint64 interval() const { return interval_; }

signals:
    void fired();

private:
    void arm();
    qint64 interval_ = 0;
    bool repeats_ = true;
    bool started_ = false;
    bool held_ = false;
    Clock::TimerId id_ = 0;
};

}  // namespace platform
