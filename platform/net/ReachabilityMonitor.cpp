#include "platform/net/ReachabilityMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkInformation>
#include <QPluginLoader>
#include <QThread>
#include <utility>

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

void ReachabilityMonitor::preloadBackendLibraries() {
    // The folder QNetworkInformation looks in, under each plugin path. A plugin loaded here
    // stays loaded (nothing unloads it); QNetworkInformation later takes it as it is.
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir dir(path + QStringLiteral("/networkinformation"));
        for (const QString& file : dir.entryList(QDir::Files)) {
            QPluginLoader loader(dir.filePath(file));
            loader.load();
        }
    }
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
    releaseJudgements();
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
    if (backendTried_ || !dispatch::isMainThread()) return;
    backendTried_ = true;
    backendLoaded_ = QNetworkInformation::loadDefaultBackend();
    if (!backendLoaded_) return;
    QNetworkInformation* info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            &ReachabilityMonitor::statusMayHaveChanged, Qt::UniqueConnection);
    connect(info, &QNetworkInformation::transportMediumChanged, this,
            &ReachabilityMonitor::statusMayHaveChanged, Qt::UniqueConnection);
}

ReachabilityMonitor::Status ReachabilityMonitor::status() const {
    // Loading is what makes the monitor know; its state is not what callers see change.
    const_cast<ReachabilityMonitor*>(this)->loadBackend();
    return knownStatus();
}

ReachabilityMonitor::Status ReachabilityMonitor::knownStatus() const {
    if (!backendTried_) return Status::Unknown;
    if (forced_) return Status::NotReachable;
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
    loadBackend();  // a report the platform makes is heard, as the backend's changes are
    statusMayHaveChanged();
}

void ReachabilityMonitor::whenKnown(const QObject* owner, std::function<void()> judge) {
    if (holding_ && !backendTried_) {
        heldJudgements_.push_back({owner, std::move(judge)});
        std::exchange(startWanted_, {})();
        return;
    }
    loadBackend();
    if (owner) judge();
}

void ReachabilityMonitor::holdJudgementsUntilStarted(const QObject* owner,
                                                     std::function<void()> wanted) {
    holding_ = !monitoring_;
    startWanted_ = holding_ ? Owned{owner, std::move(wanted)} : Owned{};
}

void ReachabilityMonitor::releaseJudgements() {
    holding_ = false;
    startWanted_ = {};
    // A judgement may fail a request whose handler sends the next one: take the list first.
    std::vector<Owned> held;
    held.swap(heldJudgements_);
    for (auto& judge : held) judge();
}

void ReachabilityMonitor::reset() {
    if (!dispatch::isMainThread()) {
        dispatch::main(this, [this]() { reset(); });
        return;
    }
    loadBackend();
    releaseJudgements();
    stopMonitoring();
    handler_ = {};
    backendTried_ = false;
    lastReported_ = Status::Unknown;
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
