/*
 * The local payment client: one process-wide instance that logs each call and hands payments and
 * result URLs to handlers set beforehand. payOrder wraps the caller's callback so only the first
 * result counts. That result is posted to the main thread and dropped if the context object is
 * gone. The wrapped callback then goes to the pay handler or, when none is set, fails at once.
 */
#include "platform/services/PaymentClient.h"

#include <QPointer>
#include <atomic>
#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/services/LocalPaymentClient.h"

namespace platform {

PaymentClient& PaymentClient::local() {
    return LocalPaymentClient::instance();
}

LocalPaymentClient& LocalPaymentClient::instance() {
    // A function-local static, made on the first call and returned by both instance() and local().
    static LocalPaymentClient local;
    return local;
}

void LocalPaymentClient::setPayHandler(PayHandler handler) {
    pay_ = std::move(handler);
}

void LocalPaymentClient::setResultURLHandler(ResultURLHandler handler) {
    resultURL_ = std::move(handler);
}

void LocalPaymentClient::payOrder(const QString& orderString, const QString& scheme,
                                  const QObject* context, ResultCallback callback) {
    // The order itself stays out of the log: it names the student's order and its signature.
    log(QString("payment: order of %1 characters, return scheme %2")
            .arg(orderString.size())
            .arg(scheme));
    // Exactly one result reaches the caller, on the main thread, while its screen lives.
    auto delivered = std::make_shared<std::atomic_bool>(false);
    QPointer<const QObject> guard(context);
    // Kept apart from guard: a null context means no guard at all, while a context destroyed later
    // must drop the result.
    const bool guarded = context != nullptr;
    ResultCallback done = [delivered, guard, guarded, callback](const QVariantMap& result) {
        // exchange returns the previous flag, so every call after the first returns here.
        if (delivered->exchange(true)) return;
        dispatch::main([guard, guarded, callback, result] {
            if (guarded && !guard) return;
            if (callback) callback(result);
        });
    };
    if (!pay_) {
        done({{"resultStatus", "4000"}, {"memo", "payment client unavailable"}});
        return;
    }
    pay_(orderString, scheme, std::move(done));
}

void LocalPaymentClient::processOrderWithPaymentResult(const QUrl& url, ResultCallback standby) {
    log("payment: result URL with scheme " + url.scheme());
    if (resultURL_) resultURL_(url, std::move(standby));
}

}  // namespace platform
