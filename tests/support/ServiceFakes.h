#pragma once

// Recording stand-ins for the platform's outside services. A test installs one with the
// service's setShared and reads back what the application asked of it.

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "platform/foundation/Dispatch.h"
#include "platform/services/Analytics.h"
#include "platform/services/PaymentClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/SSIDProvider.h"
#include "platform/services/SecretStore.h"
#include "platform/services/URLOpener.h"
#include "platform/services/WeChat.h"

namespace zt::test {

// Installs `fake` as the shared instance of Service for the lifetime of the guard.
template <class Service>
class Installed {
public:
    explicit Installed(Service* fake) { Service::setShared(fake); }
    ~Installed() { Service::setShared(nullptr); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
};

class FakeSSIDProvider : public platform::SSIDProvider {
public:
    QVariantMap info;  // what the next calls answer; empty: not on WiFi
    int calls = 0;
    QVariantMap currentNetworkInfo() override {
        ++calls;
        return info;
    }
};

class FakePushClient : public platform::PushClient {
public:
    int badgeResets = 0;
    QList<int> registeredTypes;
    QList<QVariantMap> launchOptions;
    QList<QByteArray> deviceTokens;
    QList<QVariantMap> handled;
    QString registration;  // what registrationID answers
    void resetBadge() override { ++badgeResets; }
    void registerForRemoteNotificationTypes(int types) override { registeredTypes << types; }
    void setupWithLaunchOptions(const QVariantMap& o) override { launchOptions << o; }
    void registerDeviceToken(const QByteArray& t) override { deviceTokens << t; }
    void handleRemoteNotification(const QVariantMap& p) override { handled << p; }
    QString registrationID() const override { return registration; }
};

class FakeAnalytics : public platform::Analytics {
public:
    QString appKey;
    platform::AnalyticsOptions options;
    int starts = 0;
    // "begin:<page>", "end:<page>", "event:<id>" in the order reported.
    QStringList calls;
    void startWithAppKey(const QString& key, const platform::AnalyticsOptions& o) override {
        ++starts;
        appKey = key;
        options = o;
    }
    void beginLogPageView(const QString& p) override { calls << "begin:" + p; }
    void endLogPageView(const QString& p) override { calls << "end:" + p; }
    void event(const QString& id) override { calls << "event:" + id; }
};

class FakePaymentClient : public platform::PaymentClient {
public:
    struct Payment {
        QString orderString;
        QString scheme;
        QPointer<const QObject> context;
        bool guarded = false;
        ResultCallback callback;
    };
    QList<Payment> payments;
    QList<QUrl> resultURLs;
    QList<ResultCallback> standbys;

    void payOrder(const QString& order, const QString& scheme, const QObject* context,
                  ResultCallback cb) override {
        payments.append({order, scheme, context, context != nullptr, std::move(cb)});
    }
    void processOrderWithPaymentResult(const QUrl& url, ResultCallback standby) override {
        resultURLs << url;
        standbys << std::move(standby);
    }
    // Answers the payment at `index` as the client would: later, on the main thread.
    void finish(int index, const QVariantMap& result) {
        Payment p = payments.at(index);
        platform::dispatch::main([p, result] {
            if (p.guarded && !p.context) return;
            if (p.callback) p.callback(result);
        });
    }
};

class FakeWeChat : public platform::WeChat {
public:
    QStringList appIDs;
    QStringList descriptions;
    bool registerApp(const QString& id, const QString& d) override {
        appIDs << id;
        descriptions << d;
        return true;
    }
};

class FakeURLOpener : public platform::URLOpener {
public:
    QList<QUrl> opened;
    bool openURL(const QUrl& url) override {
        if (!isOpenable(url)) return false;
        opened << url;
        return true;
    }
};

// In memory; answers later on the main thread, as the keyring does. `available = false`
// plays a machine without a keyring.
class FakeSecretStore : public platform::SecretStore {
public:
    QMap<QString, QString> secrets;
    bool available = true;
    QStringList calls;  // "get:<key>", "set:<key>", "remove:<key>"

    void get(const QString& key, const QObject* ctx, Callback done) override {
        calls << "get:" + key;
        platform::SecretResult r = failureOr(true);
        if (r.ok) r.value = secrets.value(key);
        answer(ctx, std::move(done), r);
    }
    void set(const QString& key, const QString& secret, const QObject* ctx,
             Callback done) override {
        calls << "set:" + key;
        platform::SecretResult r = failureOr(true);
        if (r.ok) secrets.insert(key, secret);
        answer(ctx, std::move(done), r);
    }
    void remove(const QString& key, const QObject* ctx, Callback done) override {
        calls << "remove:" + key;
        platform::SecretResult r = failureOr(true);
        if (r.ok) secrets.remove(key);
        answer(ctx, std::move(done), r);
    }

private:
    platform::SecretResult failureOr(bool ok) const {
        platform::SecretResult r;
        r.ok = ok && available;
        if (!r.ok) r.error = "No keyring available";
        return r;
    }
    static void answer(const QObject* ctx, Callback done, platform::SecretResult r) {
        QPointer<const QObject> guard(ctx);
        const bool guarded = ctx != nullptr;
        platform::dispatch::main([guard, guarded, done = std::move(done), r] {
            if (guarded && !guard) return;
            if (done) done(r);
        });
    }
};

// The outside services a run of the whole application talks to, each a recording fake
// installed for the lifetime of this object. Application and screen fixtures derive from it, so
// their tests read `push`, `analytics`... directly.
struct FakeServices {
    FakePushClient push;
    FakeAnalytics analytics;
    FakeURLOpener opener;
    FakeWeChat wechat;
    FakePaymentClient payment;
    Installed<platform::PushClient> pushGuard{&push};
    Installed<platform::Analytics> analyticsGuard{&analytics};
    Installed<platform::URLOpener> openerGuard{&opener};
    Installed<platform::WeChat> wechatGuard{&wechat};
    Installed<platform::PaymentClient> paymentGuard{&payment};
};

}  // namespace zt::test
