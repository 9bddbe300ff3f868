#pragma once

#include "platform/ui/screens/ViewController.h"

// Base of screens that open as the root of a modal navigation stack and close it themselves.
class ZTBaseController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTBaseController(QObject* parent = nullptr) : platform::ViewController(parent) {}

    // Closes the modal presentation this screen belongs to, animated.
    void dismissController();
};
