#pragma once

#include "platform/services/PaymentClient.h"

namespace platform {

// The payment client of this build: it notes each call in the log and hands it to a
// replaceable handler, which carries the payment out. Without a pay handler a payment cannot
// happen, and the caller hears so at once: "resultStatus" "4000" (failed), never "9000".
class LocalPaymentClient final : public PaymentClient {
public:
    // `done` may be called from any thread; the caller's callback still runs on the main thread.
    using PayHandler =
        std::function<void(const QString& orderString, const QString& scheme, ResultCallback done)>;
    using ResultURLHandler = std::function<void(const QUrl& url, ResultCallback standby)>;

    static LocalPaymentClient& instance();

    void setPayHandler(PayHandler handler);
    void setResultURLHandler(ResultURLHandler handler);

    void payOrder(const QString& orderString, const QString& scheme, const QObject* context,
                  ResultCallback callback) override;
    void processOrderWithPaymentResult(const QUrl& url, ResultCallback standby) override;

private:
    PayHandler pay_;
    ResultURLHandler resultURL_;
};

}  // namespace platform
