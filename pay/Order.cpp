#include "pay/Order.h"

QString Order::description() const {
    const QPair<const char*, const Field*> pairs[] = {
        {"partner", &partner},          {"seller_id", &seller},
        {"out_trade_no", &tradeNO},     {"subject", &productName},
        {"body", &productDescription},  {"total_fee", &amount},
        {"notify_url", &notifyURL},     {"service", &service},
        {"payment_type", &paymentType}, {"_input_charset", &inputCharset},
        {"it_b_pay", &itBPay},          {"show_url", &showUrl},
        {"sign_date", &rsaDate},        {"app_id", &appID},
    };
    QString text;
    // Only the very first pair goes without "&", even when the partner is absent.
    auto append = [&text](bool first, const QString& key, const QString& value) {
        if (!first) text += QLatin1Char('&');
        text += key + QStringLiteral("=\"") + value + QLatin1Char('"');
    };
    bool first = true;
    for (const auto& [key, field] : pairs) {
        if (field->has_value()) append(first, QString::fromLatin1(key), **field);
        first = false;
    }
    for (const auto& [key, value] : extraParams_) append(false, key, value);
    return text;
}
