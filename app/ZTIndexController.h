#pragma once

#include "platform/ui/screens/ViewController.h"

namespace platform {
class Button;
class ImageView;
}  // namespace platform

// The welcome screen of a signed-out user: the welcome picture with one way to sign in
// ("登录") and one way to sign up ("注册"), each opening its flow as a modal navigation stack.
// The status bar stays hidden here, also when the screen shows again after a closed flow.
class ZTIndexController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTIndexController(QObject* parent = nullptr);

    platform::ImageView* backImageView() const { return backImageView_; }
    platform::Button* loginButton() const { return loginButton_; }
    platform::Button* registerButton() const { return registerButton_; }

    void loginButtonClick();
    void registerButtonClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void layout();
    void present(platform::ViewController* root);

    platform::ImageView* backImageView_ = nullptr;
    QWidget* statusStrip_ = nullptr;
    platform::Button* loginButton_ = nullptr;
    platform::Button* registerButton_ = nullptr;
};
