#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/services/SharedService.h"

namespace platform {

struct SecretResult {
    bool ok = false;
    QString value;  // get: the secret; null when none is stored under the key
    QString error;  // why it failed (for the log; never holds the secret)
};

// Secrets (the school WiFi password) kept by the system keyring. There is no plain-text
// fallback: when no keyring can be reached the operation fails and says so.
// Call on the main thread; `done` runs later on the main thread, unless `context` is destroyed
// first.
class SecretStore : public SharedService<SecretStore> {
public:
    using Callback = std::function<void(const SecretResult& result)>;

    virtual ~SecretStore() = default;

    virtual void get(const QString& key, const QObject* context, Callback done) = 0;
    virtual void set(const QString& key, const QString& secret, const QObject* context,
                     Callback done) = 0;
    // Removing a key that holds nothing succeeds.
    virtual void remove(const QString& key, const QObject* context, Callback done) = 0;

    // QtKeychain under `service` (empty: the application's name), from the keychain module,
    // loaded with the first operation.
    static std::unique_ptr<SecretStore> makeLocal(const QString& service = QString());
};

// The keychain module's table (platform/modules/keychain): makes the keyring's store.
struct SecretStoreModule {
    SecretStore* (*make)(const QString& service);
};

}  // namespace platform
