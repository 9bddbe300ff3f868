#include "pay/ZTPaySuccessController.h"

#include "core/Constant.h"
#include "pay/PayUi.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGesture.h"

namespace {
// Metrics of the page, in points.
constexpr int kPanelHeight = 200;
constexpr int kTitleTop = 35;
constexpr int kDescriptionGap = 25;
constexpr int kDoneSide = 20;
constexpr int kDoneBottom = 20;
constexpr int kDoneHeight = 30;
}  // namespace

ZTPaySuccessController::ZTPaySuccessController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTPaySuccessController::viewDidLoad() {
    pay::ui::fill(view(), pay::ui::kBackground);
    creatUI();
}

void ZTPaySuccessController::creatUI() {
    const int width = qRound(Constant::screenWidth());
    auto* panel = new QWidget(view());
    pay::ui::fill(panel, Qt::white);
    panel->setGeometry(0, 0, width, kPanelHeight);

    auto* title = pay::ui::label(QStringLiteral("支付成功"), 30, panel, pay::ui::kBlue);
    title->move((width - title->width()) / 2, kTitleTop);
    auto* description = pay::ui::label(descriptionStr_, 10, panel, pay::ui::kTitleGrey);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    description->move((width - description->width()) / 2,
                      title->geometry().bottom() + 1 + kDescriptionGap);

    doneLabel_ = pay::ui::blueButtonLabel(QStringLiteral("完成"), panel);
    doneLabel_->setObjectName(QStringLiteral("doneLabel"));
    doneLabel_->setGeometry(kDoneSide, kPanelHeight - kDoneBottom - kDoneHeight,
                            width - 2 * kDoneSide, kDoneHeight);
    platform::TapGesture::onTap(doneLabel_, this, [this] { gesAction(); });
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
