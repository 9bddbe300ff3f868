#pragma once

#include "core/ui/ZTBaseController.h"

class ZTInputTextField;

// Sign-up, step 1 of 5: the phone number. After the user has confirmed it, an SMS code is sent
// to it and step 2 takes over. The index screen presents this screen as the root of a modal
// navigation stack; its "返回" closes the whole stack.
class ZTVerificationPhoneNumController : public ZTBaseController {
    Q_OBJECT
public:
    explicit ZTVerificationPhoneNumController(QObject* parent = nullptr);

    ZTInputTextField* phoneTextField() const { return phoneTextField_; }

    void gestureAction();
    void nextAction();
    void sendCode();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void creatUI();

    ZTInputTextField* phoneTextField_ = nullptr;
};
