#pragma once

#include "platform/ui/TabBarController.h"

// The four tabs of a signed-in user: Home, Square, Life and Me, each in a navigation stack of
// its own. Every instance makes fresh screens and starts on Home.
class ZTRootViewController : public platform::TabBarController {
    Q_OBJECT
public:
    explicit ZTRootViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;

private:
    void setupViewControllers();
};
