/*
 * Sign-up's last screen. viewDidLoad lays out the step head with the "success" picture and a
 * single "下一步" button, and the button hands the window over to ZTRootSwitches::setRootController.
 * The screen sends no request and reads no account data.
 */
#include "account/ZTSignupFinishController.h"

#include <QVBoxLayout>

#include "account/AccountUi.h"
#include "core/Constant.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTRootSwitches.h"
#include "core/ui/ZTSubTitleLabel.h"
#include "core/ui/ZTTitleLabel.h"
#include "platform/ui/controls/ImageView.h"

ZTSignupFinishController::ZTSignupFinishController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTSignupFinishController::viewDidLoad() {
    // The background is white here, where the earlier sign-up steps use the gray background
    // colour.
    look::setBackgroundColor(view(), Qt::white);
    account::onBackgroundTap(view(), this, [this]() { account::endEditing(view()); });

    titleView_ = new ZTTitleLabel(view());
    titleView_->setText(QStringLiteral("注册成功"));
    setAccessibleTitle(titleView_->text());  // its bar shows no title
    subTitleView_ = new ZTSubTitleLabel(view());
    subTitleView_->setText(QStringLiteral("欢迎加入禾朗校园"));
    nextButton_ = new ZTBlueButton(view());
    nextButton_->setTitle(QStringLiteral("下一步"));
    connect(nextButton_, &QAbstractButton::clicked, this, [this]() { nextButtonClick(); });

    platform::Column column(view(), account::kSignUpForm);
    bannerImageView_ = account::addStepHead(column, titleView_, subTitleView_,
                                            QStringLiteral("success"), account::kLastStepsHead);
    // There are no fields: under the head come only one gap and the button.
    column.gap(account::kStepGapPt).row(nextButton_).end();
}

// The tabs, whatever the new account owes: sign-up never leads to the payment page.
void ZTSignupFinishController::nextButtonClick() {
    ZTRootSwitches::setRootController();
}
