/*
 * Turns reachability reports into the network flag. `testNet()` connects the shared monitor to
 * `reachabilityStatusChanged()`, and each report of a connected network queues the cache's schema
 * script.
 */
#include "core/cache/ZTSQLiteTool.h"

#include "core/cache/ZTSQLitManager.h"
#include "platform/foundation/Log.h"

using Status = platform::ReachabilityMonitor::Status;

// A function-local static lives for the whole process, so the `this` that the monitor's handler
// captures stays valid.
ZTSQLiteTool& ZTSQLiteTool::shareTool() {
    static ZTSQLiteTool tool;
    return tool;
}

void ZTSQLiteTool::testNet() {
    auto& monitor = platform::ReachabilityMonitor::shared();
    monitor.setReachabilityStatusChangeHandler(
        [this](Status status) { reachabilityStatusChanged(status); });
    monitor.startMonitoring();
}

void ZTSQLiteTool::reachabilityStatusChanged(Status status) {
    switch (status) {
        // An unknown status leaves the flag as it was.
        case Status::Unknown:
            platform::log(QStringLiteral("未知网络"));
            break;
        case Status::NotReachable:
            platform::log(QStringLiteral("----没有网络-----"));
            netFlag_ = false;
            break;
        case Status::ReachableViaWWAN:
            platform::log(QStringLiteral("----手机自带网络-----"));
            netFlag_ = true;
            // The script is handed to the database queue, so a report never makes the main thread
            // wait for the file.
            ZTSQLitManager::sharemanager().creatTableLater(QStringLiteral("kovari.sql"));
            break;
        case Status::ReachableViaWiFi:
            platform::log(QStringLiteral("----WIFI-----"));
            netFlag_ = true;
            ZTSQLitManager::sharemanager().creatTableLater(QStringLiteral("kovari.sql"));
            break;
    }
}
