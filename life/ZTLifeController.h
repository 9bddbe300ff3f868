#pragma once

#include "platform/ui/ViewController.h"

// The Life tab's screen.
// For now a plain screen that shows its title.
class ZTLifeController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTLifeController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
