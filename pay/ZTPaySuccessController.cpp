#include "pay/ZTPaySuccessController.h"

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "pay/PayUi.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/screens/NavigationController.h"

namespace {
// Metrics of the page.
constexpr int kPanelHeightPt = 200;
constexpr int kTitleTopPt = 35;
constexpr int kDescriptionGapPt = 25;
// The done button: a form's sides, 30 points tall, 20 points above the panel's bottom.
constexpr platform::ColumnMetrics kDoneRow{look::kWideInsetPt, 30};
constexpr int kDoneBottomPt = 20;
}  // namespace

ZTPaySuccessController::ZTPaySuccessController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTPaySuccessController::viewDidLoad() {
    setAccessibleTitle(QStringLiteral("支付成功"));  // its heading: the result, heard as it comes
    look::setBackgroundColor(view(), Constant::darkGrayColor());
    creatUI();
}

void ZTPaySuccessController::creatUI() {
    auto* panel = new QWidget(view());
    look::setBackgroundColor(panel, Qt::white);
    auto* title = look::label(QStringLiteral("支付成功"), pay::ui::kAmountFontPt,
                              Constant::themeColor(), panel);
    auto* description =
        look::label(descriptionStr_, look::kFinePrintFontPt, look::secondaryTextColor(), panel);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    doneLabel_ = pay::ui::blueButtonLabel(QStringLiteral("完成"), panel);
    doneLabel_->setObjectName(QStringLiteral("doneLabel"));
    platform::TapGesture::onTap(doneLabel_, this, [this] { gesAction(); });

    platform::Column(panel, kDoneRow)
        .gap(kTitleTopPt)
        .centred(title)
        .gap(kDescriptionGapPt)
        .centred(description)
        .stretch()
        .row(doneLabel_)
        .gap(kDoneBottomPt);
    platform::Column(view()).block(panel, kPanelHeightPt).end();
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
