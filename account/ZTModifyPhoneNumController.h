#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTInputTextField;

// Change of phone number, step 1 of 2 (pushed by the Me tab's settings list): the new number,
// to which an SMS code is sent ("SendCode" with "Type" "0") before step 2 takes the code.
class ZTModifyPhoneNumController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTModifyPhoneNumController(QObject* parent = nullptr);

    ZTInputTextField* scanfTextF() const { return scanfTextF_; }

    void submitAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void creatUI();
    void sendCode(const QVariantMap& fields);

    ZTInputTextField* scanfTextF_ = nullptr;
    // The code is on its way: "下一步" does nothing (the flag of core/api/ZTSave.h). The reply
    // clears it: an accepted code covers this screen with step
    // 2, and coming back sends a new one.
    bool sending_ = false;
};
