#include "me/ZTFeedbackController.h"

#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/ui/ZTHub.h"
#include "me/MeUi.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewAdditions.h"

namespace {
constexpr int kFirstLabelTop = 21;
constexpr int kTextViewTop = 10;
constexpr int kTextViewHeight = 200;
}  // namespace

ZTFeedbackController::ZTFeedbackController(QObject* parent) : platform::ViewController(parent) {}

void ZTFeedbackController::viewDidLoad() {
    creatUI();
    platform::setBackgroundColor(view(), me::pageBackgroundColor());
}

void ZTFeedbackController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    setTitle(QStringLiteral("意见反馈"));
    navigationItem()->setTitle(QStringLiteral("意见反馈"));
    auto* submit = new platform::BarButtonItem(QStringLiteral("提交"), this);
    submit->setAction(this, [this] { submitAction(); });
    navigationItem()->setRightBarButtonItem(submit);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, false);
}

void ZTFeedbackController::creatUI() {
    auto* first =
        new platform::Label(QStringLiteral("为了禾朗校园的快速发展、给大家提供更好的服务"), view());
    first->setFont(platform::systemFont(14));
    first->setAlignment(Qt::AlignHCenter);
    auto* second =
        new platform::Label(QStringLiteral("欢迎大家来这里反馈您的意见和建议。"), view());
    second->setFont(platform::systemFont(14));

    mainTextView_ = new platform::TextView(view());
    mainTextView_->setObjectName(QStringLiteral("mainTextView"));
    mainTextView_->setFont(platform::systemFont(15));
    mainTextView_->setBackgroundColor(Qt::white);
    mainTextView_->setFixedHeight(kTextViewHeight);

    auto* page = new QVBoxLayout(view());
    page->setContentsMargins(0, kFirstLabelTop, 0, 0);
    page->setSpacing(0);
    page->addWidget(first, 0, Qt::AlignHCenter);
    page->addWidget(second, 0, Qt::AlignHCenter);
    page->addSpacing(kTextViewTop);
    page->addWidget(mainTextView_);
    page->addStretch();
}

void ZTFeedbackController::submitAction() {
    platform::endEditing(view());
    ZTHub::progress(this, QStringLiteral("请稍等"));
    // Sent as typed, also empty: the service judges the text.
    account::postForm(
        this, QStringLiteral("Feedback"), {{QStringLiteral("Content"), mainTextView_->text()}},
        [this](const std::shared_ptr<ZTBaseResponseModel>& reply) { answered(reply); },
        [this] { failed(); });
}

void ZTFeedbackController::answered(const std::shared_ptr<ZTBaseResponseModel>& reply) {
    ZTHub::dismiss(this);
    // A 2xx reply that is no envelope counts as accepted.
    if (reply && reply->status != 0) {
        ZTHub::toast(reply->msg);
        return;
    }
    ZTHub::success(
        QStringLiteral("提交完成，谢谢您的反馈。"), 1,
        [this] { navigationController()->popViewController(true); }, this);
}

void ZTFeedbackController::failed() {
    // The request's own error is not shown: the two hints about the text stand for every
    // failure.
    ZTHub::dismiss(this);
    ZTHub::toast(mainTextView_->text().isEmpty() ? QStringLiteral("请输入您的宝贵意见。")
                                                 : QStringLiteral("请最少输入六个字吧。"));
}
