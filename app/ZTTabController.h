#pragma once

#include "platform/ui/screens/ViewController.h"

// A screen inside a tab that brings the tab bar back while it is in sight, and hides it again
// when it leaves.
class ZTTabController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTTabController(QObject* parent = nullptr) : platform::ViewController(parent) {}

protected:
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
};
