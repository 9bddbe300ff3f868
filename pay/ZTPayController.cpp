#include "pay/ZTPayController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Constant.h"
#include "core/api/ZTBaseApiService.h"
#include "core/ui/ZTHub.h"
#include "pay/Order.h"
#include "pay/PaySettings.h"
#include "pay/PayUi.h"
#include "pay/RSADataSigner.h"
#include "pay/ZTPaySuccessController.h"
#include "platform/foundation/Log.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGesture.h"

namespace {

// The scheme the payment client comes back to the application through.
const QString kPaymentScheme = QStringLiteral("kovari");
constexpr int kWechatTag = 100;
constexpr int kAlipayTag = 101;

// Metrics of the screen, in points.
constexpr int kStackSpacing = 5;
constexpr int kPriceHeight = 80;
constexpr int kSettlementHeight = 132;
constexpr int kMethodHeight = 82;
constexpr int kInset = 15;
constexpr int kRowTop = 15;
constexpr int kRowPitch = 40;
constexpr int kIconSide = 21;
constexpr int kIconGap = 10;
constexpr int kChoiceSide = 41;
constexpr int kChoiceRight = 10;
constexpr int kPayGap = 50;
constexpr int kPaySide = 20;
constexpr int kPayHeight = 30;

// A JSON value as "%@" writes it: a text as it is, a number in its shortest form.
std::optional<QString> textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

// The order query's values go into the address decoded once and then escaped, so that what the
// page's address carried cannot add or change fields of the query.
QString queryValue(const QString& raw) {
    return QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromPercentEncoding(raw.toUtf8())));
}

}  // namespace

std::optional<ZTPayController::OrderReply> ZTPayController::parseOrderReply(
    const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject object = doc.object();
    OrderReply reply;
    const std::optional<QString> orderNo = textOf(object.value(QStringLiteral("OrderNo")));
    if (!orderNo) return std::nullopt;
    reply.orderNo = *orderNo;
    const QJsonValue total = object.value(QStringLiteral("Total"));
    if (total.isDouble()) {
        reply.total = total.toDouble();
    } else if (total.isString()) {
        static const QRegularExpression decimal(
            QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
        if (!decimal.match(total.toString()).hasMatch()) return std::nullopt;
        reply.total = total.toString().trimmed().toDouble();
    } else {
        return std::nullopt;
    }
    reply.totalText = *textOf(total);
    reply.description = textOf(object.value(QStringLiteral("Description"))).value_or(QString());
    return reply;
}

ZTPayController::ZTPayController(QObject* parent) : platform::ViewController(parent) {}

void ZTPayController::viewDidLoad() {
    ZTHub::progress(this, QStringLiteral("请稍等"));
    pay::ui::fill(view(), pay::ui::kBackground);
    netRequest();
}

void ZTPayController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    setTitle(QStringLiteral("支付服务费"));
}

// --- the order query ------------------------------------------------------------------------

void ZTPayController::netRequest() {
    platform::log(QStringLiteral("%1--%2").arg(type_, orderID_));
    const QString address =
        pay::serverAddress(QStringLiteral("/api/GetOrder?TradeType=%1&OrderID=%2")
                               .arg(queryValue(type_), queryValue(orderID_)));
    ZTBaseApiService::defaultManager().GET(
        address, {}, this,
        [this](const std::shared_ptr<platform::DataTask>&, const QByteArray& body) {
            ZTHub::dismiss(this);
            order_ = parseOrderReply(body);
            if (!order_) {
                platform::log(
                    QStringLiteral("error==not an order: %1").arg(QString::fromUtf8(body)));
                ZTHub::toast(QStringLiteral("连接网络出现错误..."));
                return;
            }
            creatUI();
        },
        [this](const std::shared_ptr<platform::DataTask>&, const platform::Error& error) {
            ZTHub::dismiss(this);
            ZTHub::toast(QStringLiteral("连接网络出现错误..."));
            platform::log(QStringLiteral("error==%1").arg(error.debugString()));
        });
}

// --- the screen -----------------------------------------------------------------------------

void ZTPayController::creatUI() {
    if (stack_ || !order_) return;
    auto* column = new QVBoxLayout(view());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    stack_ = new platform::StackView(view());
    stack_->setAxis(platform::StackView::Axis::Vertical);
    stack_->setSpacing(kStackSpacing);
    stack_->addArrangedSubview(pricePanel());
    stack_->addArrangedSubview(sectionTitle(QStringLiteral("结算信息")));
    stack_->addArrangedSubview(settlementPanel());
    stack_->addArrangedSubview(sectionTitle(QStringLiteral("支付方式")));
    stack_->addArrangedSubview(methodPanel());
    column->addWidget(stack_);
    column->addSpacing(kPayGap);

    payLabel_ = pay::ui::blueButtonLabel(QStringLiteral("确认支付"), view());
    payLabel_->setObjectName(QStringLiteral("payLabel"));
    payLabel_->setFixedHeight(kPayHeight);
    auto* payRow = new QHBoxLayout();
    payRow->setContentsMargins(kPaySide, 0, kPaySide, 0);
    payRow->addWidget(payLabel_);
    column->addLayout(payRow);
    column->addStretch();
    // The reply comes once the screen is in sight: what is built now shows at once.
    stack_->show();
    payLabel_->show();
    platform::TapGesture::onTap(payLabel_, this, [this] { payAction(); });
}

QWidget* ZTPayController::pricePanel() {
    auto* panel = new QWidget();
    pay::ui::fill(panel, Qt::white);
    panel->setFixedHeight(kPriceHeight);
    priceLabel_ = pay::ui::label(
        QStringLiteral("￥ %1").arg(QString::asprintf("%.2f", order_->total)), 30, panel);
    priceLabel_->setObjectName(QStringLiteral("priceLabel"));
    priceLabel_->setAlignment(Qt::AlignHCenter);
    auto* description = pay::ui::label(order_->description, 10, panel, pay::ui::kHintGrey);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    description->setAlignment(Qt::AlignHCenter);
    // The amount sits in the middle of the panel, the description just below it.
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, (kPriceHeight - priceLabel_->height()) / 2, 0, 0);
    column->setSpacing(5);
    column->addWidget(priceLabel_);
    column->addWidget(description);
    column->addStretch();
    return panel;
}

QWidget* ZTPayController::sectionTitle(const QString& text) {
    auto* row = new QWidget();
    auto* title = pay::ui::label(text, 11, row, pay::ui::kTitleGrey);
    title->move(kInset, 0);
    row->setFixedHeight(title->height());
    return row;
}

QWidget* ZTPayController::settlementPanel() {
    auto* panel = new QWidget();
    pay::ui::fill(panel, Qt::white);
    panel->setFixedHeight(kSettlementHeight);
    const QString rows[][2] = {
        {QStringLiteral("总价"), QString::asprintf("%.2f", order_->total)},
        {QStringLiteral("可用优惠"), QStringLiteral("0张可用")},
        {QStringLiteral("还需支付"), order_->totalText + QStringLiteral("元")},
    };
    const int width = qRound(Constant::screenWidth());
    for (int i = 0; i < 3; ++i) {
        const int y = kRowTop + kRowPitch * i;
        auto* title = pay::ui::label(rows[i][0], 12, panel);
        title->move(kInset, y);
        auto* value = pay::ui::label(rows[i][1], 12, panel);
        value->setObjectName(QStringLiteral("settlementValue%1").arg(i));
        value->move(width - kInset - value->width(), y);
    }
    return panel;
}

QWidget* ZTPayController::methodPanel() {
    auto* panel = new QWidget();
    pay::ui::fill(panel, Qt::white);
    panel->setFixedHeight(kMethodHeight);
    const int width = qRound(Constant::screenWidth());
    auto addLine = [&](const char* icon, const QString& text, int iconY, int tag, int choiceY) {
        auto* image = new platform::ImageView(platform::Image::named(QLatin1String(icon)), panel);
        image->setGeometry(kInset, iconY, kIconSide, kIconSide);
        auto* title = pay::ui::label(text, 12, panel);
        title->move(kInset + kIconSide + kIconGap, iconY + (kIconSide - title->height()) / 2);
        auto* choice = new platform::Button(panel);
        choice->setProperty("tag", tag);
        choice->setAccessibleName(text);
        choice->setImage(platform::Image::named(QStringLiteral("unselect_btn")));
        choice->setImage(platform::Image::named(QStringLiteral("select_btn")),
                         platform::Button::Selected);
        choice->setGeometry(width - kChoiceRight - kChoiceSide, choiceY, kChoiceSide, kChoiceSide);
        connect(choice, &QAbstractButton::clicked, this, [this, choice] { btnAction(choice); });
        return choice;
    };
    wechatBtn_ = addLine("wechat", QStringLiteral("使用微信支付"), kIconGap, kWechatTag, 0);
    wechatBtn_->setObjectName(QStringLiteral("wechatBtn"));
    alipayBtn_ =
        addLine("alipay", QStringLiteral("使用支付宝支付"), kMethodHeight - kIconGap - kIconSide,
                kAlipayTag, kMethodHeight - kChoiceSide);
    alipayBtn_->setObjectName(QStringLiteral("alipayBtn"));
    alipayBtn_->setSelected(true);
    return panel;
}

// --- choosing and paying --------------------------------------------------------------------

void ZTPayController::btnAction(platform::Button* button) {
    if (!button) return;
    if (button->property("tag").toInt() == kWechatTag) {
        ZTHub::toast(QStringLiteral("对不起，暂未开通微信支付，敬请期待。"));
        button->setSelected(false);
        return;
    }
    button->setSelected(!button->isSelected());
}

void ZTPayController::payAction() {
    if (!alipayBtn_ || !alipayBtn_->isSelected()) {
        ZTHub::toast(QStringLiteral("请选择一种支付方式。"));
        return;
    }
    alipayAction();
}

void ZTPayController::alipayAction() {
    if (!order_) return;
    Order order;
    order.partner = pay::setting("partner");
    order.seller = pay::setting("seller");
    order.tradeNO = order_->orderNo;
    order.productName = order_->description;
    order.productDescription = order_->description;
    order.amount = QString::asprintf("%.2f", order_->total);
    order.notifyURL = pay::serverAddress(QStringLiteral("/ali/notify"));
    order.service = QStringLiteral("mobile.securitypay.pay");
    order.paymentType = QStringLiteral("1");
    order.inputCharset = QStringLiteral("utf-8");
    order.itBPay = QStringLiteral("30m");
    order.showUrl = pay::setting("showHost");

    const QString orderSpec = order.description();
    platform::log(QStringLiteral("orderSpec = %1").arg(orderSpec));
    const std::unique_ptr<DataSigner> signer = NewRSADataSigner(pay::setting("privateKey"));
    const std::optional<QString> signedString = signer->signString(orderSpec);
    if (!signedString) return;
    const QString orderString = QStringLiteral("%1&sign=\"%2\"&sign_type=\"%3\"")
                                    .arg(orderSpec, *signedString, signer->algorithmName());
    platform::PaymentClient::shared().payOrder(
        orderString, kPaymentScheme, this,
        [this](const QVariantMap& result) { paymentFinished(result); });
}

void ZTPayController::paymentFinished(const QVariantMap& result) {
    platform::log(QStringLiteral("resultDic==%1")
                      .arg(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(result))
                                                 .toJson(QJsonDocument::Compact))));
    if (result.value(QStringLiteral("resultStatus")).toString() != QLatin1String("9000")) return;
    auto* success = new ZTPaySuccessController();
    success->setDescriptionStr(order_ ? order_->description : QString());
    push(success, true);
}
