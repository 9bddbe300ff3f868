// The keychain module: secrets in the system keyring through QtKeychain, behind the interface
// of platform/services/SecretStore.h. It is a shared library of its own, loaded with the first
// secret a screen asks for (the school WiFi password): starting the application loads no keyring
// library.
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QPointer>

#include "platform/services/SecretStore.h"

namespace {

using platform::SecretResult;

class KeychainSecretStore final : public platform::SecretStore {
public:
    explicit KeychainSecretStore(QString service) : service_(std::move(service)) {}

    void get(const QString& key, const QObject* context, Callback done) override {
        auto* job = new QKeychain::ReadPasswordJob(service());
        job->setKey(key);
        run(job, context, std::move(done), [job] { return job->textData(); });
    }

    void set(const QString& key, const QString& secret, const QObject* context,
             Callback done) override {
        auto* job = new QKeychain::WritePasswordJob(service());
        job->setKey(key);
        job->setTextData(secret);
        run(job, context, std::move(done), {});
    }

    void remove(const QString& key, const QObject* context, Callback done) override {
        auto* job = new QKeychain::DeletePasswordJob(service());
        job->setKey(key);
        run(job, context, std::move(done), {});
    }

private:
    QString service() const {
        if (!service_.isEmpty()) return service_;
        const QString app = QCoreApplication::applicationName();
        return app.isEmpty() ? QStringLiteral("campus") : app;
    }

    static void run(QKeychain::Job* job, const QObject* context, Callback done,
                    std::function<QString()> value) {
        // Never let the keyring library write the secret to a plain file instead.
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        QPointer<const QObject> guard(context);
        const bool guarded = context != nullptr;
        QObject::connect(
            job, &QKeychain::Job::finished, job,
            [guard, guarded, done = std::move(done), value = std::move(value)](QKeychain::Job* j) {
                if (guarded && !guard) return;
                SecretResult r;
                if (j->error() == QKeychain::NoError) {
                    r.ok = true;
                    if (value) r.value = value();
                } else if (j->error() == QKeychain::EntryNotFound) {
                    r.ok = true;  // nothing stored: an absent secret, not a failure
                } else {
                    r.error = j->errorString();
                }
                if (done) done(r);
            });
        job->start();
    }

    QString service_;
};

const platform::SecretStoreModule kModule{[](const QString& service) -> platform::SecretStore* {
    return new KeychainSecretStore(service);
}};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zt_keychain_module() {
    return &kModule;
}
