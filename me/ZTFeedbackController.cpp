/*
 * The feedback form. viewDidLoad builds two centred labels and a fixed-height text view in a
 * column. viewWillAppear sets the title, puts a new "提交" bar button on the right and hides the tab
 * bar each time the form appears. submitAction posts the text; then either answered or failed
 * dismisses the progress display. A rejection or failure toasts and re-enables sending, while
 * acceptance shows a success message and pops the form. sent_ stops sending twice while a request
 * is out or after it was accepted.
 */
#include "me/ZTFeedbackController.h"

#include "account/AccountRequest.h"
#include "core/Constant.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/ui/ZTHub.h"
#include "me/MeUi.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"

namespace {
constexpr int kFirstLabelTopPt = 21;
constexpr int kTextViewTopPt = look::kNarrowInsetPt;
constexpr int kTextViewHeightPt = 200;
}  // namespace

ZTFeedbackController::ZTFeedbackController(QObject* parent) : platform::ViewController(parent) {}

void ZTFeedbackController::viewDidLoad() {
    creatUI();
    look::setBackgroundColor(view(), Constant::darkGrayColor());
}

void ZTFeedbackController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    setTitle(QStringLiteral("意见反馈"));
    navigationItem()->setTitle(QStringLiteral("意见反馈"));
    // A fresh bar item is set on each appearance, and it replaces whatever right item was there.
    auto* submit = new platform::BarButtonItem(QStringLiteral("提交"), this);
    submit->setAction(this, [this] { submitAction(); });
    navigationItem()->setRightBarButtonItem(submit);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, false);
}

void ZTFeedbackController::creatUI() {
    auto* first =
        new platform::Label(QStringLiteral("为了禾朗校园的快速发展、给大家提供更好的服务"), view());
    first->setFont(platform::systemFont(look::kBodyFontPt));
    first->setAlignment(Qt::AlignHCenter);
    auto* second =
        new platform::Label(QStringLiteral("欢迎大家来这里反馈您的意见和建议。"), view());
    second->setFont(platform::systemFont(look::kBodyFontPt));

    mainTextView_ = new platform::TextView(view());
    mainTextView_->setObjectName(QStringLiteral("mainTextView"));
    mainTextView_->setFont(platform::systemFont(look::kTitleFontPt));
    mainTextView_->setBackgroundColor(Qt::white);

    // From the top: a gap, both labels centred, a narrower gap, then the text view at its fixed
    // height.
    platform::Column(view())
        .gap(kFirstLabelTopPt)
        .centred(first)
        .centred(second)
        .gap(kTextViewTopPt)
        .block(mainTextView_, kTextViewHeightPt)
        .end();
}

void ZTFeedbackController::submitAction() {
    // A tap that comes while a send is out, or after the text was accepted, is ignored.
    if (sent_) return;
    platform::endEditing(view());
    // The flag is set before the request goes out, so a second tap during the progress display
    // sends nothing.
    sent_ = true;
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
        sent_ = false;
        ZTHub::toast(reply->msg);
        return;
    }
    // sent_ stays true here, so no second send can happen while the success message shows and
    // before the pop.
    ZTHub::success(
        QStringLiteral("提交完成，谢谢您的反馈。"), 1,
        [this] { navigationController()->popViewController(true); }, this);
}

void ZTFeedbackController::failed() {
    // The request's own error is not shown: the two hints about the text stand for every
    // failure.
    sent_ = false;
    ZTHub::dismiss(this);
    // With empty text the first hint is shown, and any other text gets the six-character hint,
    // whatever the real cause of the failure was.
    ZTHub::toast(mainTextView_->text().isEmpty() ? QStringLiteral("请输入您的宝贵意见。")
                                                 : QStringLiteral("请最少输入六个字吧。"));
}
