/*
 * Forwards the account screens' root switches to the shared application delegate; each call does
 * nothing when AppDelegate::shared() returns null.
 */
#include "account/AccountRoots.h"

#include "app/AppDelegate.h"

namespace account {

void setupRootController() {
    if (AppDelegate* app = AppDelegate::shared()) app->setupRootController();
}

void setRootController() {
    if (AppDelegate* app = AppDelegate::shared()) app->setRootController();
}

void setupIndexController() {
    if (AppDelegate* app = AppDelegate::shared()) app->setupIndexController();
}

}  // namespace account
