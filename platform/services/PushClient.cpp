/*
 * Shared push-client logic, plus a local client whose calls do nothing and whose registration id
 * is empty. setReceiver wraps the receiver so it runs only while its owner object lives.
 * deliverNotification moves itself to the main thread before calling the receiver.
 */
#include "platform/services/PushClient.h"

#include <QPointer>
#include <atomic>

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

void PushClient::setReceiver(const QObject* owner, Receiver receiver) {
    if (receiver) {
        // An empty receiver is stored unwrapped, so receiver_ stays empty and deliverNotification
        // then calls nothing.
        receiver = [guard = QPointer<const QObject>(owner),
                    receiver = std::move(receiver)](const QVariantMap& payload) {
            if (guard) receiver(payload);
        };
    }
    receiver_ = std::move(receiver);
}

void PushClient::deliverNotification(const QVariantMap& payload) {
    if (!dispatch::isMainThread()) {
        // The client may be replaced and deleted before the main thread gets to it.
        dispatch::main([self = Weak<PushClient>(this), payload] {
            // The weak handle yields null once the client is deleted, and the payload is then
            // dropped.
            if (PushClient* client = self.get()) client->deliverNotification(payload);
        });
        return;
    }
    if (receiver_) receiver_(payload);
}

std::unique_ptr<PushClient> PushClient::makeLocal() {
    return std::make_unique<LocalPushClient>();
}

}  // namespace platform
