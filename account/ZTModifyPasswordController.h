#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTInputTextField;

// Change of password for a signed-in student (pushed by the Me tab's settings list): the old
// and the new password, one confirmation, one "UpdatePassword" request. After the change the
// session starts anew ("Init") and the index screen asks the student to sign in again.
class ZTModifyPasswordController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTModifyPasswordController(QObject* parent = nullptr);

    ZTInputTextField* oldPasswordTextF() const { return oldPasswordTextF_; }
    ZTInputTextField* newPasswordTextF() const { return newPasswordTextF_; }

    void submitAction();
    void alterChangeSuccess();
    void errorMes();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void creatUI();
    void sendUpdatePassword(const QString& oldPassword, const QString& newPassword);

    ZTInputTextField* oldPasswordTextF_ = nullptr;
    ZTInputTextField* newPasswordTextF_ = nullptr;
    // The change is on its way or the server accepted it: "提交" does nothing (the flag of
    // core/api/ZTSave.h; the Init after the success message lets touches through too). A failure
    // or a refusal clears it.
    bool submitted_ = false;
};
