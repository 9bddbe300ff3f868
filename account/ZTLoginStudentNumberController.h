#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTBlueButton;
class ZTInputTextField;
namespace platform {
class Button;
class ScrollView;
}  // namespace platform

// Sign-in with the student number and the password, pushed from the phone-number sign-in. Its
// links go back to the phone-number sign-in and on to password recovery.
class ZTLoginStudentNumberController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTLoginStudentNumberController(QObject* parent = nullptr);

    platform::ScrollView* rootView() const { return rootView_; }
    ZTInputTextField* studentNumberTextField() const { return studentNumberTextField_; }
    ZTInputTextField* passwordTextField() const { return passwordTextField_; }
    ZTBlueButton* loginButton() const { return loginButton_; }
    platform::Button* phoneNumberLoginNaviButton() const { return phoneNumberLoginNaviButton_; }
    platform::Button* forgetNaviButton() const { return forgetNaviButton_; }

    void loginButtonClick();
    void dismissController();

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void steupNavi();
    void bindSignal();

    platform::ScrollView* rootView_ = nullptr;
    ZTInputTextField* studentNumberTextField_ = nullptr;
    ZTInputTextField* passwordTextField_ = nullptr;
    ZTBlueButton* loginButton_ = nullptr;
    platform::Button* phoneNumberLoginNaviButton_ = nullptr;
    platform::Button* forgetNaviButton_ = nullptr;
    // Login is on its way or accepted (ZTLoginAction::run).
    bool signingIn_ = false;
};
