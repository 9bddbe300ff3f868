#include "account/ZTSignupFinishController.h"

#include <QVBoxLayout>

#include "account/AccountRoots.h"
#include "account/AccountUi.h"
#include "core/Constant.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTSubTitleLabel.h"
#include "core/ui/ZTTitleLabel.h"
#include "platform/ui/ImageView.h"

ZTSignupFinishController::ZTSignupFinishController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTSignupFinishController::viewDidLoad() {
    account::setBackgroundColor(view(), Qt::white);
    account::onBackgroundTap(view(), this, [this]() { account::endEditing(view()); });

    titleView_ = new ZTTitleLabel(view());
    titleView_->setText(QStringLiteral("注册成功"));
    subTitleView_ = new ZTSubTitleLabel(view());
    subTitleView_->setText(QStringLiteral("欢迎加入禾朗校园"));
    bannerImageView_ =
        new platform::ImageView(platform::Image::named(QStringLiteral("success")), view());
    bannerImageView_->setFixedSize(bannerImageView_->sizeHint());
    nextButton_ = new ZTBlueButton(view());
    nextButton_->setTitle(QStringLiteral("下一步"));
    connect(nextButton_, &QAbstractButton::clicked, this, [this]() { nextButtonClick(); });

    const int sides = int(Constant::defaultLeading());
    auto* column = new QVBoxLayout(view());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(20);
    account::addCentred(column, titleView_);
    column->addSpacing(10);
    account::addCentred(column, subTitleView_);
    column->addSpacing(25);
    account::addCentred(column, bannerImageView_);
    column->addSpacing(10);
    account::addRow(column, nextButton_, 44, sides);
    column->addStretch();
}

// The tabs, whatever the new account owes: sign-up never leads to the payment page.
void ZTSignupFinishController::nextButtonClick() {
    account::setRootController();
}
