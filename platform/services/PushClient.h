#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "platform/foundation/Weak.h"
#include "platform/services/SharedService.h"

class QObject;

namespace platform {

// The push-notification client. This build reaches no push service: the local client answers
// every call and never registers; the application still receives payloads injected through
// deliverNotification (tests, a developer's command line).
class PushClient : public SharedService<PushClient>, public Trackable {
public:
    // The platform's notification type bits.
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };
    using Receiver = std::function<void(const QVariantMap& payload)>;

    virtual ~PushClient() = default;

    virtual void resetBadge() = 0;
    virtual void registerForRemoteNotificationTypes(int types) = 0;
    virtual void setupWithLaunchOptions(const QVariantMap& launchOptions) = 0;
    virtual void registerDeviceToken(const QByteArray& deviceToken) = 0;
    // The application hands every payload it received to the client, also the ones it shows.
    virtual void handleRemoteNotification(const QVariantMap& payload) = 0;
    // This device's registration id; empty until the client has registered.
    virtual QString registrationID() const = 0;

    // Where received notifications go (the application delegate's handler), while `owner`
    // lives; an empty receiver clears it.
    void setReceiver(const QObject* owner, Receiver receiver);
    // Hands a payload to the receiver as if the push service had delivered it, on the main
    // thread (at once when called there).
    void deliverNotification(const QVariantMap& payload);

    static std::unique_ptr<PushClient> makeLocal();

private:
    Receiver receiver_;
};

}  // namespace platform
