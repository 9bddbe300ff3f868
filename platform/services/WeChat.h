#pragma once

#include <QString>
#include <memory>

#include "platform/services/SharedService.h"

namespace platform {

// The WeChat client: the application only registers with it at launch.
class WeChat : public SharedService<WeChat> {
public:
    virtual ~WeChat() = default;

    virtual bool registerApp(const QString& appID, const QString& description) = 0;

    // No WeChat client on this machine: registration is accepted and goes nowhere.
    static std::unique_ptr<WeChat> makeLocal();
};

}  // namespace platform
