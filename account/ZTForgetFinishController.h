#pragma once

#include "platform/ui/screens/ViewController.h"

// Password recovery, screen 3 of 3: the new password is set. Its button leaves the sign-in
// screens for the index screen, where the student signs in with the new password.
class ZTForgetFinishController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTForgetFinishController(QObject* parent = nullptr);

    void finishLoginClick();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};
