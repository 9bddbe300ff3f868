#pragma once

#include <QObject>
#include <functional>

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

    // Replaces the handler installed before (one handler at a time); empty removes it.
    void setReachabilityStatusChangeHandler(Handler handler);
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return monitoring_; }

    // The current status, whether or not monitoring runs (Unknown before the first start when a
    // backend is needed to tell).
    Status status() const;
    // True only when the status is NotReachable: the HTTP client then fails requests at once
    // with -1009 and sends nothing.
    bool isNetworkDown() const { return status() == Status::NotReachable; }

    // Tests: forces NotReachable while set; a change is reported like any other.
    void setForcedNotReachable(bool forced);
    bool isForcedNotReachable() const { return forced_; }

signals:
    // Every report, also the one made at each start.
    void statusReported(platform::ReachabilityMonitor::Status status);

private:
    ReachabilityMonitor();
    void loadBackend();
    void report(Status status);
    void statusMayHaveChanged();

    Handler handler_;
    bool monitoring_ = false;
    bool forced_ = false;
    bool backendTried_ = false;
    bool backendLoaded_ = false;
    quint64 generation_ = 0;
    Status lastReported_ = Status::Unknown;
};

}  // namespace platform
