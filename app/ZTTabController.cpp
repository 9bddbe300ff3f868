/*
 * Shows the tab bar when the screen has appeared and hides it once the screen has gone, doing
 * nothing outside a tab bar controller.
 */
#include "app/ZTTabController.h"

#include "platform/ui/screens/TabBarController.h"

void ZTTabController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(false, true);
}

void ZTTabController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, true);
}
