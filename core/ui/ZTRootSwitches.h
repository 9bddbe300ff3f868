#pragma once

#include <QObject>
#include <functional>

// The root switches through which a screen replaces the whole window content. The application
// installs them when it starts; features call them without knowing the application. Nothing
// happens while none is installed or once their owner is gone.
namespace ZTRootSwitches {

struct Switches {
    // The payment page when the account owes the service fee, else the four tabs.
    std::function<void()> setupRootController;
    // The four tabs, whatever the account says.
    std::function<void()> setRootController;
    // The welcome screen.
    std::function<void()> setupIndexController;
};

void install(const QObject* owner, Switches switches);
// The owner of the installed switches (the application delegate), or null. Work that ends in a
// root switch and must go on after the screen that started it has gone is bound to it.
const QObject* owner();

void setupRootController();
void setRootController();
void setupIndexController();

}  // namespace ZTRootSwitches
