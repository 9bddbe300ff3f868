#include "platform/services/PushClient.h"

#include "platform/foundation/Dispatch.h"

namespace platform {
namespace {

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

std::unique_ptr<PushClient> PushClient::makeLocal() {
    return std::make_unique<LocalPushClient>();
}

}  // namespace platform
