#pragma once

#include "platform/net/ReachabilityMonitor.h"

// Watches network reachability and keeps the flag screens test before they reach the network.
// Each report of a connected network runs the cache's schema script again. Main thread only.
class ZTSQLiteTool {
public:
    static ZTSQLiteTool& shareTool();

    // Installs the status handler on the shared reachability monitor (replacing the one before)
    // and restarts monitoring, which reports the current status once and every change after.
    void testNet();

    // Off before the first report and after a not-reachable one.
    bool netFlag() const { return netFlag_; }
    void setNetFlag(bool flag) { netFlag_ = flag; }

    // What a report does; the monitor's handler.
    void reachabilityStatusChanged(platform::ReachabilityMonitor::Status status);

private:
    ZTSQLiteTool() = default;
    bool netFlag_ = false;
};
