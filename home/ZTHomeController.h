#pragma once

#include "platform/ui/ViewController.h"

// The Home tab's screen.
// For now a plain screen that shows its title.
class ZTHomeController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTHomeController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
