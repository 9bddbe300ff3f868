#include "platform/net/ReachabilityMonitor.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QThread>

#include "platform/foundation/Dispatch.h"

namespace platform {

ReachabilityMonitor& ReachabilityMonitor::shared() {
    static ReachabilityMonitor* monitor = new ReachabilityMonitor();
    return *monitor;
}

ReachabilityMonitor::ReachabilityMonitor() {
    // It may be first used from a launch task on a background queue; it belongs to the main
    // thread, where its reports and the backend's signals arrive.
    if (QCoreApplication::instance()) moveToThread(QCoreApplication::instance()->thread());
}

void ReachabilityMonitor::setReachabilityStatusChangeHandler(Handler handler) {
    if (!dispatch::isMainThread()) {
        dispatch::main(this, [this, handler]() { setReachabilityStatusChangeHandler(handler); });
        return;
    }
    handler_ = std::move(handler);
}

void ReachabilityMonitor::startMonitoring() {
    if (!dispatch::isMainThread()) {
        dispatch::main(this, [this]() { startMonitoring(); });
        return;
    }
    stopMonitoring();
    monitoring_ = true;
    loadBackend();
    const quint64 generation = generation_;
    dispatch::main(this, [this, generation]() {
        if (monitoring_ && generation == generation_) report(status());
    });
}

void ReachabilityMonitor::stopMonitoring() {
    if (!dispatch::isMainThread()) {
        dispatch::main(this, [this]() { stopMonitoring(); });
        return;
    }
    monitoring_ = false;
    ++generation_;  // drops a start report still waiting in the queue
}

void ReachabilityMonitor::loadBackend() {
    if (backendTried_) return;
    backendTried_ = true;
    backendLoaded_ = QNetworkInformation::loadDefaultBackend();
    if (!backendLoaded_) return;
    QNetworkInformation* info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            &ReachabilityMonitor::statusMayHaveChanged);
    connect(info, &QNetworkInformation::transportMediumChanged, this,
            &ReachabilityMonitor::statusMayHaveChanged);
}

ReachabilityMonitor::Status ReachabilityMonitor::status() const {
    if (forced_) return Status::NotReachable;
    if (!backendTried_) return Status::Unknown;
    QNetworkInformation* info = backendLoaded_ ? QNetworkInformation::instance() : nullptr;
    if (!info) return Status::ReachableViaWiFi;
    switch (info->reachability()) {
        case QNetworkInformation::Reachability::Unknown:
            return Status::Unknown;
        case QNetworkInformation::Reachability::Disconnected:
            return Status::NotReachable;
        default:
            // A local or site network still reaches servers on it, as a phone's WiFi would.
            return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular
                       ? Status::ReachableViaWWAN
                       : Status::ReachableViaWiFi;
    }
}

void ReachabilityMonitor::setForcedNotReachable(bool forced) {
    if (!dispatch::isMainThread()) {
        dispatch::main(this, [this, forced]() { setForcedNotReachable(forced); });
        return;
    }
    if (forced_ == forced) return;
    forced_ = forced;
    statusMayHaveChanged();
}

void ReachabilityMonitor::statusMayHaveChanged() {
    if (!monitoring_) return;
    const Status now = status();
    if (now == lastReported_) return;
    // Reports always arrive queued on the main thread, like the one made at start.
    const quint64 generation = generation_;
    dispatch::main(this, [this, generation, now]() {
        if (monitoring_ && generation == generation_) report(now);
    });
    lastReported_ = now;
}

void ReachabilityMonitor::report(Status status) {
    lastReported_ = status;
    if (handler_) {
        Handler handler = handler_;  // the handler may replace itself
        handler(status);
    }
    emit statusReported(status);
}

}  // namespace platform
