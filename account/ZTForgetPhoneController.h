#pragma once

#include <functional>

#include "platform/ui/screens/ViewController.h"

class ZTBlueButton;
class ZTInputTextField;
class ZTValiCodeButton;
namespace platform {
class Error;
class Label;
class ScrollView;
}  // namespace platform

// Password recovery, screen 1 of 3 (the scene "segument_forgetpassword"): the phone number, the
// SMS code sent to it and the count before it can be sent again. The screen is in the send
// state (number field and send button) until a first code went out, then in the resend state
// (the number, the code field, the resend and next buttons). Opened again while a recorded
// count still runs, it resumes that count in the resend state.
class ZTForgetPhoneController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTForgetPhoneController(QObject* parent = nullptr);

    platform::ScrollView* rootView() const { return rootView_; }
    ZTInputTextField* phoneNumberView() const { return phoneNumberView_; }
    ZTBlueButton* fetchValidCodeButton() const { return fetchValidCodeButton_; }
    platform::Label* phoneLable() const { return phoneLabel_; }
    ZTInputTextField* sendCodeTextField() const { return sendCodeTextField_; }
    ZTValiCodeButton* resendButton() const { return resendButton_; }
    ZTBlueButton* nextButton() const { return nextButton_; }
    bool isResendState() const { return resendState_; }

    void fetchValidCodeButtonClick();
    void resendButtonClick();
    void nextBtn();
    void leftNavigationBtn();
    // The storyboard's segues: the scene fires none by itself, the screen performs
    // "submit_phone" after the server accepted the code.
    bool shouldPerformSegueWithIdentifier(const QString& identifier) const;
    void performSegueWithIdentifier(const QString& identifier);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void sendFirstCode(const QString& number);
    // Sends a recovery code to `number`; on success, afterSuccess runs once the success display
    // is over.
    void sendCode(const QString& number, std::function<void()> afterSuccess);
    void sendCodeState();
    void resendCodeState();
    void showErrorAlert(const platform::Error& error);

    platform::ScrollView* rootView_ = nullptr;
    ZTInputTextField* phoneNumberView_ = nullptr;
    ZTBlueButton* fetchValidCodeButton_ = nullptr;
    platform::Label* phoneLabel_ = nullptr;
    ZTInputTextField* sendCodeTextField_ = nullptr;
    ZTValiCodeButton* resendButton_ = nullptr;
    ZTBlueButton* nextButton_ = nullptr;
    bool resendState_ = false;
    // A send was accepted and its success message is up: the send and resend buttons wait for
    // the state change and the count that follow it.
    bool sendAccepted_ = false;
};
