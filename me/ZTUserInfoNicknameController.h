#pragma once

#include "platform/foundation/Weak.h"

#include "me/ZTUserInfoTextEditor.h"

namespace platform {
class TextField;
}

// Told of a changed nickname, after the editor has closed (at once when the student left the
// editor before the reply).
class ZTUserInfoNicknameControllerDelegate : public platform::Trackable {
public:
    virtual ~ZTUserInfoNicknameControllerDelegate() = default;
    virtual void userInfoNicknameCompelete(const QString& nickname) { Q_UNUSED(nickname); }
};

// The nickname editor: a one-line field opening with the signed-in account's nickname, 1 to 5
// UTF-16 units, "UpdateNickname". On success the shared account takes the nickname at once (the
// Me tab shows it when it reappears); the presenter hears of it when the editor has closed. Both
// happen also when the student has left the editor before the reply.
class ZTUserInfoNicknameController : public ZTUserInfoTextEditor {
    Q_OBJECT
public:
    explicit ZTUserInfoNicknameController(QObject* parent = nullptr);

    void setDelegate(ZTUserInfoNicknameControllerDelegate* delegate) { delegate_ = delegate; }
    platform::TextField* nicknameView() const { return nicknameView_; }

    // "提交".
    void submitClick() { submitText(); }

protected:
    QWidget* makeInput() override;
    QString inputText() const override;
    void endInput() override;
    platform::Signal<std::shared_ptr<ZTBaseResponseModel>> send(const QString& text) override;
    std::function<void()> accepted(const QString& text) override;
    std::function<void()> closed(const QString& text) override;

private:
    platform::Weak<ZTUserInfoNicknameControllerDelegate> delegate_;
    platform::TextField* nicknameView_ = nullptr;
};
