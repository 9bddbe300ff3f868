/*
 * Declares the password step. It holds the four texts gathered by the earlier sign-up steps, which
 * are set before the screen is used, and accessors for the views that creatUI makes when the view
 * loads.
 */
#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTBlueButton;
class ZTInputTextField;
class ZTSubTitleLabel;
class ZTTitleLabel;
namespace platform {
class ImageView;
}

// Sign-up, step 4 of 5: the password; registers the account with everything the earlier steps
// gathered and presents the welcome page.
class ZTSetUpPasswordController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTSetUpPasswordController(QObject* parent = nullptr);

    // These go into the registration form as "PhoneNumber" and "Code", exactly as set.
    QString phoneNum() const { return phoneNum_; }
    void setPhoneNum(const QString& v) { phoneNum_ = v; }
    QString code() const { return code_; }
    void setCode(const QString& v) { code_ = v; }
    // The student number and the identity-card tail: empty texts after a skipped check.
    QString studentNo() const { return studentNo_; }
    void setStudentNo(const QString& v) { studentNo_ = v; }
    QString idCard() const { return idCard_; }
    void setIdCard(const QString& v) { idCard_ = v; }

    // Each of these is null until viewDidLoad has run creatUI.
    ZTTitleLabel* titleView() const { return titleView_; }
    ZTSubTitleLabel* subTileView() const { return subTileView_; }
    platform::ImageView* bannerImageView() const { return bannerImageView_; }
    ZTInputTextField* passwordTextField() const { return passwordTextField_; }
    ZTBlueButton* nextButton() const { return nextButton_; }

    // The handler for a tap on the background: it ends editing in the view.
    void gestureAction();
    void nextButtonClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void creatUI();

    // These are copied into the form as they stand when "下一步" is pressed; nothing in this class
    // checks them.
    QString phoneNum_;
    QString code_;
    QString studentNo_;
    QString idCard_;
    ZTTitleLabel* titleView_ = nullptr;
    ZTSubTitleLabel* subTileView_ = nullptr;
    platform::ImageView* bannerImageView_ = nullptr;
    ZTInputTextField* passwordTextField_ = nullptr;
    ZTBlueButton* nextButton_ = nullptr;
};
