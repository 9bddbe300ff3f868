/*
 * The nickname editor plugs its parts into the shared ZTUserInfoTextEditor: the texts and the
 * length rule, a text field, reading and unfocusing the field, the request, and two callbacks that
 * the base runs on success and after the editor closes.
 */
#include "me/ZTUserInfoNicknameController.h"

#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/model/ZTAccount.h"
#include "core/ui/Look.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/layout/ViewAdditions.h"

ZTUserInfoNicknameController::ZTUserInfoNicknameController(QObject* parent)
    : ZTUserInfoTextEditor(
          Texts{
              .background = Constant::darkGrayColor(),
              .prompt = QStringLiteral("请输入新昵称"),
              .hint = QStringLiteral("使用真实姓名作为昵称,可以让别人更快的找到和联系你噢"),
              .inputHeight = look::kRowHeightPt,
              .lengthRule = &ZTValidationService::validNicknameWithName,
              .rejected = QStringLiteral("昵称只能是1-5位"),
              .progress = QStringLiteral("处理中"),
              .success = QStringLiteral("修改成功"),
          },
          parent) {}

QWidget* ZTUserInfoNicknameController::makeInput() {
    nicknameView_ = new platform::TextField();
    nicknameView_->setObjectName(QStringLiteral("nicknameView"));
    platform::setBackgroundColor(nicknameView_, Qt::white);
    nicknameView_->setFrame(false);
    nicknameView_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // With no signed-in account the field opens empty.
    const auto account = Constant::globalAccount();
    nicknameView_->setText(account ? account->nickname : QString());
    return nicknameView_;
}

QString ZTUserInfoNicknameController::inputText() const {
    return nicknameView_->text();
}

void ZTUserInfoNicknameController::endInput() {
    nicknameView_->clearFocus();
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>> ZTUserInfoNicknameController::send(
    const QString& text) {
    return ZTApiUserInfoService::apiUpdateNicknameWithNickname(text);
}

// Captures the text alone, not this, so the account is updated even when the editor has already
// gone.
std::function<void()> ZTUserInfoNicknameController::accepted(const QString& text) {
    return [text] {
        if (const auto account = Constant::globalAccount()) account->nickname = text;
    };
}

// Captures the weak delegate and the text, not this.
std::function<void()> ZTUserInfoNicknameController::closed(const QString& text) {
    return [target = delegate_, text] {
        if (target) target->userInfoNicknameCompelete(text);
    };
}
