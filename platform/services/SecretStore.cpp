/*
 * A secret store that loads the keychain module on the first operation and forwards get, set and
 * remove to the store the module makes. Loading is tried once, and later calls reuse its outcome.
 * Without a module, each operation posts a failure result to the main thread instead.
 */
#include "platform/services/SecretStore.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Modules.h"

namespace platform {
namespace {

// The keyring's store, made from the keychain module the first time a secret is asked for.
// Without the module every operation fails, later, as a keyring that cannot be reached does.
class KeychainOnFirstUse final : public SecretStore {
public:
    explicit KeychainOnFirstUse(QString service) : service_(std::move(service)) {}

    void get(const QString& key, const QObject* context, Callback done) override {
        // Returning the forwarded call ends the method, so failLater runs only when there is no
        // store.
        if (SecretStore* s = store()) return s->get(key, context, std::move(done));
        failLater(context, std::move(done));
    }
    void set(const QString& key, const QString& secret, const QObject* context,
             Callback done) override {
        if (SecretStore* s = store()) return s->set(key, secret, context, std::move(done));
        failLater(context, std::move(done));
    }
    void remove(const QString& key, const QObject* context, Callback done) override {
        if (SecretStore* s = store()) return s->remove(key, context, std::move(done));
        failLater(context, std::move(done));
    }

private:
    SecretStore* store() {
        // After a failed load, store_ stays null and every later call fails without trying again.
        if (!tried_) {
            tried_ = true;
            const auto* module = static_cast<const SecretStoreModule*>(
                modules::load(QStringLiteral("zt_keychain"), "zt_keychain_module"));
            if (module) store_.reset(module->make(service_));
        }
        return store_.get();
    }
    static void failLater(const QObject* context, Callback done) {
        auto fail = [done = std::move(done)] {
            SecretResult r;
            r.error = QStringLiteral("the system keyring cannot be reached: no keychain module");
            if (done) done(r);
        };
        // Posted rather than called here, so done runs later on the main thread, as SecretStore
        // promises, and never inside the caller's own call.
        if (context)
            dispatch::main(context, std::move(fail));
        else
            dispatch::main(std::move(fail));
    }

    QString service_;
    bool tried_ = false;
    std::unique_ptr<SecretStore> store_;
};

}  // namespace

std::unique_ptr<SecretStore> SecretStore::makeLocal(const QString& service) {
    return std::make_unique<KeychainOnFirstUse>(service);
}

}  // namespace platform
