#pragma once

#include "platform/ui/ViewController.h"

// The Square tab's feed screen. It brings the tab bar back each time it has appeared, so the
// bar returns when the user comes back to the feed from a screen that hid it.
// For now a plain screen that shows its title.
class ZTSqaureController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTSqaureController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
};
