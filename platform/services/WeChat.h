#pragma once

#include <QString>
#include <memory>

namespace platform {

// The WeChat client: the application only registers with it at launch.
class WeChat {
public:
    virtual ~WeChat() = default;

    virtual bool registerApp(const QString& appID, const QString& description) = 0;

    static WeChat& shared();
    // Replaces the shared instance (tests); nullptr restores the local one. The caller keeps
    // ownership.
    static void setShared(WeChat* client);
    // No WeChat client on this machine: registration is accepted and goes nowhere.
    static std::unique_ptr<WeChat> makeLocal();
};

}  // namespace platform
