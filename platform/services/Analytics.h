#pragma once

#include <QString>
#include <memory>

#include "platform/services/SharedService.h"

namespace platform {

// How the application starts the usage-analytics client. There is deliberately no user or
// session field: the client never learns who is using the application.
struct AnalyticsOptions {
    QString appVersion;  // the version text reports carry
    int reportPolicy = 0;
    QString channelID;  // empty: no channel
    bool crashReporting = false;
    bool encryption = true;
    bool backgroundTask = true;
};

// The usage-analytics client: page views and named events. The local client appends one line a
// call to "analytics.log" in the data folder (owner-only), so a developer can see what a run
// reported. Safe to call from any thread.
class Analytics : public SharedService<Analytics> {
public:
    virtual ~Analytics() = default;

    virtual void startWithAppKey(const QString& appKey, const AnalyticsOptions& options) = 0;
    // An absent or empty page name or event id reports nothing.
    virtual void beginLogPageView(const QString& pageName) = 0;
    virtual void endLogPageView(const QString& pageName) = 0;
    virtual void event(const QString& eventID) = 0;

    // logPath empty: "<data folder>/analytics.log".
    static std::unique_ptr<Analytics> makeLocal(const QString& logPath = QString());
};

}  // namespace platform
