#include "platform/services/PushClient.h"

#include <atomic>

#include "platform/foundation/Dispatch.h"

namespace platform {
namespace {

std::atomic<PushClient*> g_shared{nullptr};

class LocalPushClient final : public PushClient {
public:
    void resetBadge() override {}
    void registerForRemoteNotificationTypes(int) override {}
    void setupWithLaunchOptions(const QVariantMap&) override {}
    void registerDeviceToken(const QByteArray&) override {}
    void handleRemoteNotification(const QVariantMap&) override {}
    QString registrationID() const override { return QString(); }
};

}  // namespace

void PushClient::setReceiver(Receiver receiver) {
    receiver_ = std::move(receiver);
}

void PushClient::deliverNotification(const QVariantMap& payload) {
    if (!dispatch::isMainThread()) {
        dispatch::main([this, payload] { deliverNotification(payload); });
        return;
    }
    if (receiver_) receiver_(payload);
}

PushClient& PushClient::shared() {
    if (PushClient* p = g_shared.load()) return *p;
    static const std::unique_ptr<PushClient> local = makeLocal();
    return *local;
}

void PushClient::setShared(PushClient* client) {
    g_shared.store(client);
}

std::unique_ptr<PushClient> PushClient::makeLocal() {
    return std::make_unique<LocalPushClient>();
}

}  // namespace platform
