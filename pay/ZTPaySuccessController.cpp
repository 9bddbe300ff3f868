#include "pay/ZTPaySuccessController.h"

#include "pay/PayUi.h"
#include "platform/ui/Column.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGesture.h"

namespace {
// Metrics of the page, in points.
constexpr int kPanelHeight = 200;
constexpr int kTitleTop = 35;
constexpr int kDescriptionGap = 25;
// The done button: 20 points in, 30 tall, 20 points above the panel's bottom.
constexpr platform::ColumnMetrics kDoneRow{20, 30};
constexpr int kDoneBottom = 20;
}  // namespace

ZTPaySuccessController::ZTPaySuccessController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTPaySuccessController::viewDidLoad() {
    pay::ui::fill(view(), pay::ui::kBackground);
    creatUI();
}

void ZTPaySuccessController::creatUI() {
    auto* panel = new QWidget(view());
    pay::ui::fill(panel, Qt::white);
    auto* title = pay::ui::label(QStringLiteral("支付成功"), 30, panel, pay::ui::kBlue);
    auto* description = pay::ui::label(descriptionStr_, 10, panel, pay::ui::kTitleGrey);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    doneLabel_ = pay::ui::blueButtonLabel(QStringLiteral("完成"), panel);
    doneLabel_->setObjectName(QStringLiteral("doneLabel"));
    platform::TapGesture::onTap(doneLabel_, this, [this] { gesAction(); });

    platform::Column(panel, kDoneRow)
        .gap(kTitleTop)
        .centred(title)
        .gap(kDescriptionGap)
        .centred(description)
        .stretch()
        .row(doneLabel_)
        .gap(kDoneBottom);
    platform::Column(view()).block(panel, kPanelHeight).end();
}

// Back to the gate page when it was reached through the gate (gate, checkout, this page), else
// to the second screen of the stack.
void ZTPaySuccessController::gesAction() {
    auto* nav = navigationController();
    if (!nav) return;
    const QList<platform::ViewController*> screens = nav->viewControllers();
    if (screens.size() < 2) return;
    nav->popToViewController(screens.size() == 3 ? screens.at(0) : screens.at(1), true);
}
