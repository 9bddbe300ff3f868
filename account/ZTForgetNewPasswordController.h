/*
 * Holds the second recovery screen's inputs: the number and code from the previous screen, kept as
 * plain strings until submitBtn sends them.
 */
#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTInputTextField;

// Password recovery, screen 2 of 3: the new password, sent with the number and the SMS code of
// screen 1.
class ZTForgetNewPasswordController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTForgetNewPasswordController(QObject* parent = nullptr);

    // Set by the previous screen before the push; submitBtn passes the value unchanged to the
    // request.
    QString phoneNumberStr() const { return phoneNumberStr_; }
    void setPhoneNumberStr(const QString& v) { phoneNumberStr_ = v; }
    QString verificationStr() const { return verificationStr_; }
    void setVerificationStr(const QString& v) { verificationStr_ = v; }

    ZTInputTextField* passWordTextField() const { return passWordTextField_; }

    void submitBtn();
    void leftNavigationBtn();
    bool shouldPerformSegueWithIdentifier(const QString& identifier) const;
    void performSegueWithIdentifier(const QString& identifier);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString phoneNumberStr_;
    QString verificationStr_;
    // Null until loadView builds the field.
    ZTInputTextField* passWordTextField_ = nullptr;
};
