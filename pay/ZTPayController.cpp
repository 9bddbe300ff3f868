#include "pay/ZTPayController.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include "core/Constant.h"
#include "core/ZTScopes.h"
#include "core/api/ZTBaseApiService.h"
#include "core/ui/Look.h"
#include "core/ui/ZTHub.h"
#include "pay/Order.h"
#include "pay/PaySettings.h"
#include "pay/PayUi.h"
#include "pay/RSADataSigner.h"
#include "pay/ZTPaySuccessController.h"
#include "platform/foundation/Log.h"
#include "platform/image/Image.h"
#include "platform/reactive/Subject.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/StackView.h"
#include "platform/ui/screens/NavigationController.h"

namespace {

// The scheme the payment client comes back to the application through.
const QString kPaymentScheme = QStringLiteral("kovari");
constexpr int kWechatTag = 100;
constexpr int kAlipayTag = 101;

// Metrics of the screen.
constexpr int kStackSpacingPt = 5;
constexpr int kPriceHeightPt = 80;
constexpr int kSettlementHeightPt = 132;
constexpr int kMethodHeightPt = 82;
// Section titles and the settlement rows stand at the rows' inset.
constexpr platform::ColumnMetrics kPanelRows{look::kInsetPt, 0};
constexpr int kRowTopPt = 15;
constexpr int kRowPitchPt = 40;
// A payment method's line: as tall as its choice button, the icon at the rows' inset with its
// title 10 points after it, the choice at the narrow inset from the right edge.
constexpr int kIconSidePt = 21;
constexpr int kIconGapPt = 10;
constexpr int kChoiceSidePt = 41;
constexpr int kPayGapPt = 50;
// The pay button: a form's sides, 30 points tall.
constexpr platform::ColumnMetrics kPayRow{look::kWideInsetPt, 30};

// A JSON value as "%@" writes it: a text as it is, a whole number with all its digits (an order
// number of 19 digits, or 1000000, never in exponent form), any other number in its shortest
// form.
std::optional<QString> textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) {
        const qint64 whole = value.toInteger();
        if (double(whole) == value.toDouble()) return QString::number(whole);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    return std::nullopt;
}

// The payment client's result of a paid order.
bool isPaid(const QVariantMap& result) {
    return result.value(QStringLiteral("resultStatus")).toString() == QLatin1String("9000");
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
    look::setBackgroundColor(view(), Constant::darkGrayColor());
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
    stack_ = new platform::StackView(view());
    stack_->setAxis(platform::StackView::Axis::Vertical);
    stack_->setSpacing(kStackSpacingPt);
    stack_->addArrangedSubview(pricePanel());
    stack_->addArrangedSubview(sectionTitle(QStringLiteral("结算信息")));
    stack_->addArrangedSubview(settlementPanel());
    stack_->addArrangedSubview(sectionTitle(QStringLiteral("支付方式")));
    stack_->addArrangedSubview(methodPanel());
    payLabel_ = pay::ui::blueButtonLabel(QStringLiteral("确认支付"), view());
    payLabel_->setObjectName(QStringLiteral("payLabel"));
    platform::Column(view(), kPayRow).block(stack_).gap(kPayGapPt).row(payLabel_).end();
    // The reply comes once the screen is in sight: what is built now shows at once.
    stack_->show();
    payLabel_->show();
    platform::TapGesture::onTap(payLabel_, this, [this] { payAction(); });
}

QWidget* ZTPayController::pricePanel() {
    auto* panel = new QWidget();
    look::setBackgroundColor(panel, Qt::white);
    panel->setFixedHeight(kPriceHeightPt);
    priceLabel_ = look::label(QStringLiteral("￥ %1").arg(QString::asprintf("%.2f", order_->total)),
                              pay::ui::kAmountFontPt, panel);
    priceLabel_->setObjectName(QStringLiteral("priceLabel"));
    priceLabel_->setAlignment(Qt::AlignHCenter);
    auto* description =
        look::label(order_->description, look::kFinePrintFontPt, look::hintTextColor(), panel);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    description->setAlignment(Qt::AlignHCenter);
    // The amount sits in the middle of the panel, the description just below it.
    platform::Column(panel)
        .gap((kPriceHeightPt - priceLabel_->sizeHint().height()) / 2)
        .block(priceLabel_)
        .gap(look::kSmallGapPt)
        .block(description)
        .end();
    return panel;
}

QWidget* ZTPayController::sectionTitle(const QString& text) {
    auto* row = new QWidget();
    auto* title = look::label(text, look::kFootnoteFontPt, look::secondaryTextColor(), row);
    row->setFixedHeight(title->sizeHint().height());
    platform::Column(row, kPanelRows).left(title).end();
    return row;
}

QWidget* ZTPayController::settlementPanel() {
    auto* panel = new QWidget();
    look::setBackgroundColor(panel, Qt::white);
    panel->setFixedHeight(kSettlementHeightPt);
    const QString rows[][2] = {
        {QStringLiteral("总价"), QString::asprintf("%.2f", order_->total)},
        {QStringLiteral("可用优惠"), QStringLiteral("0张可用")},
        {QStringLiteral("还需支付"), order_->totalText + QStringLiteral("元")},
    };
    // A row's title at the left, its value at the right; the rows' tops are kRowPitchPt apart.
    platform::Column column(panel, kPanelRows);
    int above = kRowTopPt;
    for (int i = 0; i < 3; ++i) {
        auto* title = look::label(rows[i][0], look::kCaptionFontPt, panel);
        auto* value = look::label(rows[i][1], look::kCaptionFontPt, panel);
        value->setObjectName(QStringLiteral("settlementValue%1").arg(i));
        column.gap(above).ends(title, value);
        above = kRowPitchPt - std::max(title->sizeHint().height(), value->sizeHint().height());
    }
    column.end();
    return panel;
}

QWidget* ZTPayController::methodPanel() {
    auto* panel = new QWidget();
    look::setBackgroundColor(panel, Qt::white);
    panel->setFixedHeight(kMethodHeightPt);
    auto addLine = [&](const char* icon, const QString& text, int tag) {
        auto* image = new platform::ImageView(platform::Image::named(QLatin1String(icon)), panel);
        image->setFixedSize(kIconSidePt, kIconSidePt);
        auto* title = look::label(text, look::kCaptionFontPt, panel);
        auto* choice = new platform::Button(panel);
        choice->setProperty("tag", tag);
        choice->setAccessibleName(text);
        // Tapped on and off: a check box to a screen reader, which says whether it is chosen.
        choice->setSelectionReading(platform::Button::SelectionReading::Toggle);
        choice->setImage(platform::Image::named(QStringLiteral("unselect_btn")));
        choice->setImage(platform::Image::named(QStringLiteral("select_btn")),
                         platform::Button::Selected);
        choice->setFixedSize(kChoiceSidePt, kChoiceSidePt);
        connect(choice, &QAbstractButton::clicked, this, [this, choice] { btnAction(choice); });
        auto* line = new QHBoxLayout();
        line->setSpacing(0);
        line->addSpacing(look::kInsetPt);
        line->addWidget(image, 0, Qt::AlignVCenter);
        line->addSpacing(kIconGapPt);
        line->addWidget(title, 0, Qt::AlignVCenter);
        line->addStretch();
        line->addWidget(choice);
        line->addSpacing(look::kNarrowInsetPt);
        return std::pair{line, choice};
    };
    // The two lines fill the panel, each as tall as its choice, the icon and title centred in it.
    auto [wechatLine, wechat] = addLine("wechat", QStringLiteral("使用微信支付"), kWechatTag);
    auto [alipayLine, alipay] = addLine("alipay", QStringLiteral("使用支付宝支付"), kAlipayTag);
    platform::Column(panel, {0, kChoiceSidePt}).row(wechatLine).row(alipayLine).end();
    wechatBtn_ = wechat;
    wechatBtn_->setObjectName(QStringLiteral("wechatBtn"));
    alipayBtn_ = alipay;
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
    // The result outlives the checkout: a student who left it while the payment client was
    // paying has still paid, and the screen that opened it must hear so. The payment is the
    // signed-in student's: a result after somebody else has signed in reaches nobody.
    const platform::Subject<QVariantMap> result;
    platform::PaymentClient::shared().payOrder(
        orderString, kPaymentScheme, ZTScopes::account(),
        [result](const QVariantMap& outcome) { result.sendNext(outcome); });
    result.signal().subscribe(this,
                              [this](const QVariantMap& outcome) { paymentFinished(outcome); });
    result.signal().afterEndOf(this).filter(isPaid).subscribe(
        ZTScopes::account(), [opener = delegate_](const QVariantMap&) {
            if (opener) opener->payControllerOrderPaidAfterLeaving();
        });
}

void ZTPayController::paymentFinished(const QVariantMap& result) {
    platform::log(QStringLiteral("resultDic==%1")
                      .arg(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(result))
                                                 .toJson(QJsonDocument::Compact))));
    if (!isPaid(result)) return;
    auto* success = new ZTPaySuccessController();
    success->setDescriptionStr(order_ ? order_->description : QString());
    push(success, true);
}
