#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

#include "platform/services/SharedService.h"

namespace platform {

// The outside payment client: pays a signed order string and reports a result map whose
// "resultStatus" "9000" means paid.
class PaymentClient : public SharedService<PaymentClient> {
public:
    using ResultCallback = std::function<void(const QVariantMap& result)>;

    virtual ~PaymentClient() = default;

    // Pays `orderString`; the client comes back to the application through `scheme`. The
    // callback runs once, on the main thread, unless `context` is destroyed first.
    virtual void payOrder(const QString& orderString, const QString& scheme, const QObject* context,
                          ResultCallback callback) = 0;
    // A payment-result URL handed over by the application; `standby` receives the result when
    // no pay callback is waiting for it.
    virtual void processOrderWithPaymentResult(const QUrl& url, ResultCallback standby) = 0;

    // The local client the shared instance falls back to: LocalPaymentClient::instance().
    static PaymentClient& local();
};

}  // namespace platform
