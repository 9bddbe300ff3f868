#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/foundation/Weak.h"
#include "platform/ui/screens/ViewController.h"

namespace platform {
class Button;
class Label;
class StackView;
}  // namespace platform

// Told of an order paid after its checkout had gone (the student left it while the payment
// client was paying): the screen that opened the checkout still shows the fee owed.
class ZTPayControllerDelegate : public platform::Trackable {
public:
    virtual ~ZTPayControllerDelegate() = default;
    virtual void payControllerOrderPaidAfterLeaving() {}
};

// The checkout of the service fee: asks the payment server for the order (trade type and order
// id as the gate page cut them from its address), shows the amount and the description, offers
// WeChat (not available) and Alipay, and on "确认支付" signs the order and hands it to the
// payment client. A paid order ("9000") leads on to the success page; paid after the student
// left the checkout, it is reported to the delegate.
class ZTPayController : public platform::ViewController {
    Q_OBJECT
public:
    // What the order query answered.
    struct OrderReply {
        double total = 0;     // the "Total" as a number
        QString totalText;    // the "Total" in its own text form ("30", "0.5", "30.00")
        QString description;  // "" when the reply has none
        QString orderNo;
    };
    // Reads an order reply: a JSON object with "OrderNo" and a "Total" that is a number or a
    // text holding a decimal number. Anything else is no order.
    static std::optional<OrderReply> parseOrderReply(const QByteArray& body);

    explicit ZTPayController(QObject* parent = nullptr);

    QString type() const { return type_; }
    void setType(const QString& type) { type_ = type; }
    QString orderID() const { return orderID_; }
    void setOrderID(const QString& orderID) { orderID_ = orderID; }
    // Not owned (the screen that opened the checkout).
    void setDelegate(ZTPayControllerDelegate* delegate) { delegate_ = delegate; }

    // The order as the query answered it, once it has.
    const std::optional<OrderReply>& order() const { return order_; }
    platform::Label* priceLabel() const { return priceLabel_; }
    platform::Button* wechatBtn() const { return wechatBtn_; }
    platform::Button* alipayBtn() const { return alipayBtn_; }
    platform::Label* payLabel() const { return payLabel_; }

    void btnAction(platform::Button* button);
    void payAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void netRequest();
    void creatUI();
    QWidget* pricePanel();
    QWidget* settlementPanel();
    QWidget* methodPanel();
    QWidget* sectionTitle(const QString& text);
    void alipayAction();
    void paymentFinished(const QVariantMap& result);

    platform::Weak<ZTPayControllerDelegate> delegate_;
    QString type_;
    QString orderID_;
    std::optional<OrderReply> order_;
    platform::StackView* stack_ = nullptr;
    platform::Label* priceLabel_ = nullptr;
    platform::Button* wechatBtn_ = nullptr;
    platform::Button* alipayBtn_ = nullptr;
    platform::Label* payLabel_ = nullptr;
};
