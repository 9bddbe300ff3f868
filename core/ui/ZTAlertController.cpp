/*
 * Builds the one-button error alert; the returned alert is new and not yet shown.
 */
#include "core/ui/ZTAlertController.h"

ZTAlertController* ZTAlertController::errorMessage(const QString& message) {
    auto* alert = new ZTAlertController(QStringLiteral("提示"), message, Style::Alert);
    alert->addAction(QStringLiteral("确定"), platform::AlertAction::Style::Cancel);
    return alert;
}
