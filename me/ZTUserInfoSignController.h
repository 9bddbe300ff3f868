#pragma once

#include "platform/foundation/Weak.h"

#include "me/ZTUserInfoTextEditor.h"

namespace platform {
class TextView;
}

// Told of a changed signature, before the success message shows.
class ZTUserInfoSignControllerDelegate : public platform::Trackable {
public:
    virtual ~ZTUserInfoSignControllerDelegate() = default;
    virtual void userInfoSignControllerUpdateWithSignature(const QString& signature) = 0;
};

// The signature editor "个性签名": a text view opening with the given signature and the keyboard
// up, 1 to 100 UTF-16 units, "UpdateSignature".
class ZTUserInfoSignController : public ZTUserInfoTextEditor {
    Q_OBJECT
public:
    explicit ZTUserInfoSignController(const QString& sign, QObject* parent = nullptr);

    void setDelegate(ZTUserInfoSignControllerDelegate* delegate) { delegate_ = delegate; }
    platform::TextView* signView() const { return signView_; }
    QString sign() const { return sign_; }

    // "提交".
    void submit() { submitText(); }

protected:
    void viewDidAppear(bool animated) override;
    QWidget* makeInput() override;
    QString inputText() const override;
    void endInput() override;
    platform::Signal<std::shared_ptr<ZTBaseResponseModel>> send(const QString& text) override;
    std::function<void()> accepted(const QString& text) override;

private:
    platform::Weak<ZTUserInfoSignControllerDelegate> delegate_;
    platform::TextView* signView_ = nullptr;
    QString sign_;
};
