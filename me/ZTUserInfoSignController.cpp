#include "me/ZTUserInfoSignController.h"

#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiUserInfoService.h"
#include "platform/ui/controls/TextView.h"

namespace {
constexpr int kTextViewHeightPt = 100;
}  // namespace

ZTUserInfoSignController::ZTUserInfoSignController(const QString& sign, QObject* parent)
    : ZTUserInfoTextEditor(
          Texts{
              .title = QStringLiteral("个性签名"),
              .background = Constant::grayColor(),
              .prompt = QStringLiteral("请输入个性签名"),
              .hint = QStringLiteral("一句优雅有趣的个性签名,更容易引起别人的注意。"),
              .inputHeight = kTextViewHeightPt,
              .lengthRule = &ZTValidationService::validSigntureWithSignture,
              .rejected = QStringLiteral("签名长度必须1-100字符"),
              .progress = QStringLiteral("更新中..."),
              .success = QStringLiteral("更新成功"),
              .logsFailure = true,
          },
          parent),
      sign_(sign) {}

void ZTUserInfoSignController::viewDidAppear(bool animated) {
    Q_UNUSED(animated);
    signView_->becomeFirstResponder();
}

QWidget* ZTUserInfoSignController::makeInput() {
    signView_ = new platform::TextView();
    signView_->setObjectName(QStringLiteral("signView"));
    signView_->setBackgroundColor(Qt::white);
    signView_->setText(sign_);
    return signView_;
}

QString ZTUserInfoSignController::inputText() const {
    return signView_->text();
}

void ZTUserInfoSignController::endInput() {
    signView_->resignFirstResponder();
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>> ZTUserInfoSignController::send(
    const QString& text) {
    return ZTApiUserInfoService::apiUpdateSignatureWithSign(text);
}

std::function<void()> ZTUserInfoSignController::accepted(const QString& text) {
    return [target = delegate_, text] {
        if (target) target->userInfoSignControllerUpdateWithSignature(text);
    };
}
