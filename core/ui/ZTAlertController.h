#pragma once

#include "platform/ui/screens/AlertController.h"

// The application's alert controller, with its one-button error alert.
class ZTAlertController : public platform::AlertController {
    Q_OBJECT
public:
    using platform::AlertController::AlertController;

    // A new alert titled "提示" with the message and one cancel-style "确定" that only closes
    // it. The caller presents it over its own screen.
    static ZTAlertController* errorMessage(const QString& message);
};
