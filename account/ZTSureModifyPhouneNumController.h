#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTInputTextField;

// Change of phone number, step 2 of 2: the SMS code sent to the new number; binds the number to
// the account ("ChangePhoneNumber") and goes back to the root of the navigation stack.
class ZTSureModifyPhouneNumController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTSureModifyPhouneNumController(QObject* parent = nullptr);

    // The new number, set by step 1 before the push (11 digits: step 1 checked it).
    QString phoneNum() const { return phoneNum_; }
    void setPhoneNum(const QString& v) { phoneNum_ = v; }

    ZTInputTextField* phoneTextF() const { return phoneTextF_; }
    ZTInputTextField* codeTextF() const { return codeTextF_; }

    void submitAction();

    // The number as the account shows it: five characters from seven before the end become
    // "*****" (an 11-digit number keeps its first four and its last two digits).
    static QString maskedPhoneNumber(const QString& number);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void creatUI();
    void sendChange();

    QString phoneNum_;
    ZTInputTextField* phoneTextF_ = nullptr;
    ZTInputTextField* codeTextF_ = nullptr;
    // The change is on its way or the server bound the number: "提交" does nothing (the flag of
    // core/api/ZTSave.h). A failure or a refusal clears it.
    bool submitted_ = false;
};
