#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace platform {

// The shared network-reachability monitor. Each startMonitoring() reports the current status
// once (queued on the main thread), also when monitoring was already running, and then every
// change until stopMonitoring(). It follows QNetworkInformation where a backend loads; without
// one (containers, CI) the network counts as reachable over WiFi. Calls from another thread are
// carried over to the main thread.
class ReachabilityMonitor : public QObject {
    Q_OBJECT
public:
    // Numbered as the phone platform numbers them.
    enum class Status {
        Unknown = -1,
        NotReachable = 0,
        ReachableViaWWAN = 1,
        ReachableViaWiFi = 2
    };
    Q_ENUM(Status)

    using Handler = std::function<void(Status)>;

    static ReachabilityMonitor& shared();

    // Loads the libraries of the platform's network-information backends on the calling thread
    // (any thread), without making the backend: a start on the main thread later finds them
    // loaded instead of waiting for them. Safe to call more than once, and concurrently.
    static void preloadBackendLibraries();

    // Replaces the handler installed before (one handler at a time); empty removes it.
    void setReachabilityStatusChangeHandler(Handler handler);
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return monitoring_; }

    // The current status, whether or not monitoring runs. Asked for on the main thread before
    // monitoring has started, it reads the platform's report at once (loading the backend), so
    // a failure judged early in a run (the launcher's first request) is judged on what the
    // platform says. Elsewhere it is knownStatus().
    Status status() const;
    // What the monitor knows without asking the platform: Unknown until it has read the report
    // (status() on the main thread, a start, a test's report). Costs nothing, loads nothing.
    Status knownStatus() const;
    // True only when status() is NotReachable: the failure of a request is then -1009.
    bool isNetworkDown() const { return status() == Status::NotReachable; }
    // True only when knownStatus() is NotReachable: the HTTP client then fails requests at once
    // with -1009 and sends nothing. A request made before anything is known goes out; its
    // failure, if any, is judged with status().
    bool isKnownNetworkDown() const { return knownStatus() == Status::NotReachable; }

    // Runs `judge` once the monitor can tell what the platform says: at once (reading the report
    // if need be), or, while judgements are held, when monitoring starts; not once `owner` is
    // gone by then. Main thread only.
    void whenKnown(const QObject* owner, std::function<void()> judge);
    // For an application that starts monitoring once its first screen has painted: until then a
    // failure waits for the monitor (whenKnown) rather than reading the platform's report at
    // once, which would cost the first paint its time. `wanted` runs (on the main thread, once)
    // when the first judgement has to wait, so the application can start monitoring sooner,
    // unless `owner` is gone by then.
    void holdJudgementsUntilStarted(const QObject* owner, std::function<void()> wanted = {});

    // Tests: the platform reports NotReachable while set, in place of the backend's report; the
    // monitor hears the change at once and reports it like any other.
    void setForcedNotReachable(bool forced);
    bool isForcedNotReachable() const { return forced_; }
    // Tests: back to the state of a new process (not monitoring, no handler, nothing held, the
    // platform's report not read yet); a test's report stays in force, as the machine's network
    // would. Judgements still waiting are made first.
    void reset();

signals:
    // Every report, also the one made at each start.
    void statusReported(platform::ReachabilityMonitor::Status status);

private:
    ReachabilityMonitor();
    // Reads the platform's report: loads the backend the first time (on the main thread only).
    void loadBackend();
    void report(Status status);
    void statusMayHaveChanged();

    void releaseJudgements();

    Handler handler_;
    // Work for later with the object it belongs to.
    struct Owned {
        QPointer<const QObject> owner;
        std::function<void()> run;
        void operator()() const {
            if (owner && run) run();
        }
    };
    std::vector<Owned> heldJudgements_;
    Owned startWanted_;  // see holdJudgementsUntilStarted
    bool holding_ = false;
    bool monitoring_ = false;
    bool forced_ = false;
    bool backendTried_ = false;
    bool backendLoaded_ = false;
    quint64 generation_ = 0;
    Status lastReported_ = Status::Unknown;
};

}  // namespace platform
