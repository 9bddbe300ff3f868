#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTBlueButton;
class ZTInputTextField;
namespace platform {
class Label;
}

// Sign-up, step 3 of 5: the student number and the last six characters of the identity card,
// checked with the server; a user who is no student skips the check.
class ZTVerificationStudentController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTVerificationStudentController(QObject* parent = nullptr);

    QString phoneNum() const { return phoneNum_; }
    void setPhoneNum(const QString& phoneNum) { phoneNum_ = phoneNum; }
    QString code() const { return code_; }
    void setCode(const QString& code) { code_ = code; }

    ZTInputTextField* studentNumberTextField() const { return studentNumberTextField_; }
    ZTInputTextField* identityTextField() const { return identityTextField_; }
    ZTBlueButton* nextButton() const { return nextButton_; }
    // The label with the university's name (hidden on screens up to 450 points high).
    platform::Label* campusLabel() const { return campusLabel_; }

    void gestureAction();
    void nextBtn();
    void jumpAction();
    // Moves the whole view vertically by `dy` points (negative is up), at once.
    void moveView(int dy);

    // The configuration key of the university's full name.
    static inline const QString kSchoolNameKey = QStringLiteral("school/name");

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creatUI();
    // Step 4 with what this step gathered: empty texts after a skipped check.
    void pushPasswordStep(const QString& studentNo, const QString& idCard);
    void textFieldDidBeginEditing(QObject* field);
    void textFieldDidEndEditing(QObject* field);

    QString phoneNum_;
    QString code_;
    ZTInputTextField* studentNumberTextField_ = nullptr;  // tag 10
    ZTInputTextField* identityTextField_ = nullptr;       // tag 11
    ZTBlueButton* nextButton_ = nullptr;
    platform::Label* campusLabel_ = nullptr;
};
