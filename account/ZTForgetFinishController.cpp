#include "account/ZTForgetFinishController.h"

#include <QVBoxLayout>

#include "account/AccountUi.h"
#include "core/Constant.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTRootSwitches.h"
#include "core/ui/ZTTitleLabel.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/screens/NavigationController.h"

namespace {
// The success picture stands lower than a form's first row.
constexpr int kPictureTopPt = 30;
}  // namespace

ZTForgetFinishController::ZTForgetFinishController(QObject* parent)
    : platform::ViewController(parent) {}

// The scene: the success picture, one line and the button.
void ZTForgetFinishController::loadView() {
    auto* view = new QWidget();
    auto* banner = new platform::ImageView(platform::Image::named(QStringLiteral("success")), view);
    banner->setFixedSize(banner->sizeHint());
    auto* done = new ZTTitleLabel(view);
    done->setText(QStringLiteral("密码已重置，请使用新密码登录"));
    // What the screen tells, rather than the bar's title it shares with the steps before it.
    setAccessibleTitle(done->text());
    auto* login = new ZTBlueButton(view);
    login->setTitle(QStringLiteral("立即登录"));
    connect(login, &QAbstractButton::clicked, this, [this]() { finishLoginClick(); });

    platform::Column(view, account::kSignInForm)
        .gap(kPictureTopPt)
        .centred(banner)
        .gap(account::kFieldGapPt)
        .centred(done)
        .gap(account::kButtonGapPt)
        .row(login)
        .end();
    setView(view);
}

void ZTForgetFinishController::viewDidLoad() {
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    navigationItem()->setTitle(QStringLiteral("通过手机找回密码"));
    navigationItem()->setHidesBackButton(true);
}

// There is no way back from here: the back swipe is off while this screen is on top.
void ZTForgetFinishController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    if (auto* nav = navigationController()) nav->setBackSwipeEnabled(false);
}

void ZTForgetFinishController::viewWillDisappear(bool animated) {
    Q_UNUSED(animated);
    if (auto* nav = navigationController()) nav->setBackSwipeEnabled(true);
}

// Nobody is signed in afterwards: the stored session and the account are left as they are.
void ZTForgetFinishController::finishLoginClick() {
    ZTRootSwitches::setupIndexController();
}
