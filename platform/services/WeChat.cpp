/*
 * Local WeChat: every registration returns true, and the app ID and description are ignored.
 */
#include "platform/services/WeChat.h"

namespace platform {
namespace {

class LocalWeChat final : public WeChat {
public:
    bool registerApp(const QString&, const QString&) override { return true; }
};

}  // namespace

std::unique_ptr<WeChat> WeChat::makeLocal() {
    return std::make_unique<LocalWeChat>();
}

}  // namespace platform
