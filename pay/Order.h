#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// One service-fee order as the payment client takes it. Every field is absent until it is set;
// an empty text counts as set. description() is the unsigned order string: key="value" pairs in
// a fixed order, values as they are (nothing escaped or quoted), absent fields left out.
class Order {
public:
    using Field = std::optional<QString>;

    Field partner;             // "partner": the merchant's partner id
    Field seller;              // "seller_id": the merchant's seller account
    Field tradeNO;             // "out_trade_no": the merchant's order number
    Field productName;         // "subject"
    Field productDescription;  // "body"
    Field amount;              // "total_fee": yuan, decimal text
    Field notifyURL;           // "notify_url"
    Field service;             // "service"
    Field paymentType;         // "payment_type"
    Field inputCharset;        // "_input_charset"
    Field itBPay;              // "it_b_pay": the order's time limit
    Field showUrl;             // "show_url"
    Field rsaDate;             // "sign_date"
    Field appID;               // "app_id"

    // Further pairs after the fixed ones, in this order; nothing in the application adds any.
    const QList<QPair<QString, QString>>& extraParams() const { return extraParams_; }

    QString description() const;

private:
    QList<QPair<QString, QString>> extraParams_;
};
