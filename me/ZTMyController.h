#pragma once

#include <memory>

#include "core/model/ZTAccount.h"
#include "platform/ui/ViewController.h"

// The Me tab's screen. It takes the global account once, when it is made; a later change of
// the global account reaches it only through a new tab bar.
// For now a plain screen that shows its title.
class ZTMyController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTMyController(QObject* parent = nullptr);

    std::shared_ptr<ZTAccount> userModel() const { return userModel_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ZTAccount> userModel_;
};
