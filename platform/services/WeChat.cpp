#include "platform/services/WeChat.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<WeChat*> g_shared{nullptr};

class LocalWeChat final : public WeChat {
public:
    bool registerApp(const QString&, const QString&) override { return true; }
};

}  // namespace

WeChat& WeChat::shared() {
    if (WeChat* p = g_shared.load()) return *p;
    static const std::unique_ptr<WeChat> local = makeLocal();
    return *local;
}

void WeChat::setShared(WeChat* client) {
    g_shared.store(client);
}

std::unique_ptr<WeChat> WeChat::makeLocal() {
    return std::make_unique<LocalWeChat>();
}

}  // namespace platform
