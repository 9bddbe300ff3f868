#pragma once

#include "platform/ui/ViewController.h"

// The payment gate: the page an account that owes the service fee sees instead of the tabs.
// For now a plain, empty screen.
class ZTForidenWebViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTForidenWebViewController(QObject* parent = nullptr)
        : platform::ViewController(parent) {}
};
