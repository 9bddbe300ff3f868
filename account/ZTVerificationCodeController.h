#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTInputTextField;
class ZTValiCodeButton;
namespace platform {
class Label;
}

// Sign-up, step 2 of 5: the SMS code sent to the number of step 1, checked with the server
// before step 3. The code can be sent again once the 60-second count of its button has run out.
class ZTVerificationCodeController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTVerificationCodeController(QObject* parent = nullptr);

    QString phoneNum() const { return phoneNum_; }
    void setPhoneNum(const QString& phoneNum) { phoneNum_ = phoneNum; }

    ZTInputTextField* codeTextField() const { return codeTextField_; }
    ZTValiCodeButton* resendCodeBtn() const { return resendCodeBtn_; }

    void gestureAction();
    void resendCode();
    void nextAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void creatUI();

    QString phoneNum_;
    ZTInputTextField* codeTextField_ = nullptr;
    ZTValiCodeButton* resendCodeBtn_ = nullptr;
};
