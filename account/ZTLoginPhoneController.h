#pragma once

#include "platform/ui/screens/ViewController.h"

class QAbstractButton;
class ZTInputTextField;

// Sign-in with the phone number and the password: the scene "segument_phonenumber" of the
// storyboard "Main", which the index screen presents as the root of a modal navigation stack.
// The student-number sign-in is pushed from here.
class ZTLoginPhoneController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTLoginPhoneController(QObject* parent = nullptr);

    // The scene's views (weak: the view owns them).
    ZTInputTextField* phoneTextField() const { return phoneTextField_; }
    ZTInputTextField* passwordTextField() const { return passwordTextField_; }
    QAbstractButton* loginButton() const { return loginButton_; }

    void loginButtonClick();
    void studentNumberButtonClick();
    void dismissController();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    ZTInputTextField* phoneTextField_ = nullptr;
    ZTInputTextField* passwordTextField_ = nullptr;
    QAbstractButton* loginButton_ = nullptr;
    QAbstractButton* studentNumberButton_ = nullptr;
    // Login is on its way or accepted (ZTLoginAction::run).
    bool signingIn_ = false;
};
