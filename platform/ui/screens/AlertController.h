#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/screens/ViewController.h"

class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace platform {

// One button of an alert or action sheet.
struct AlertAction {
    enum class Style { Default, Cancel, Destructive };
    QString title;
    Style style = Style::Default;
    std::function<void()> handler;
};

// An alert (a card in the middle of the window) or an action sheet (a list along the bottom):
// optional title and message, actions in the order the platform shows them, text fields for
// alerts. It is presented like any screen (presentViewController) and lies in the window's
// alert layer over a dimmed window; the screens under it stay in sight. Tapping an action closes
// the alert and then runs its handler. An alert without actions stays up: nothing closes it.
// Return in its last field runs its one action besides the cancel; Escape runs its cancel.
class AlertController : public ViewController, private keyboard::Layer {
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };

    // A null title or message is absent; so is an empty one (nothing is shown for it).
    AlertController(const QString& title, const QString& message, Style style = Style::Alert,
                    QObject* parent = nullptr);
    static AlertController* alertControllerWithTitle(const QString& title, const QString& message,
                                                     Style style = Style::Alert);

    QString title() const { return alertTitle_; }
    // What a screen reader calls the alert: its title, else (a sheet) what brought it.
    QString accessibleTitle() const {
        return alertTitle_.isEmpty() && style_ == Style::ActionSheet ? openerName_ : alertTitle_;
    }
    QString message() const { return message_; }
    void setMessage(const QString& message);
    Style preferredStyle() const { return style_; }

    // An action that only closes the alert.
    void addAction(const QString& title, AlertAction::Style style = AlertAction::Style::Default);
    // An action whose handler runs after the alert closed, unless `owner` is gone by then (the
    // handler may capture the owner freely).
    void addAction(const QString& title, AlertAction::Style style, const QObject* owner,
                   std::function<void()> handler);
    // In the order they were added.
    const QList<AlertAction>& actions() const { return actions_; }
    // As shown: for an alert of two actions a cancel action stands first (left); otherwise a
    // cancel action stands last (a sheet shows it apart at the bottom).
    QList<AlertAction> actionsInDisplayOrder() const;
    QStringList actionTitles() const;

    // Alerts only. configure runs on the new field (placeholder, text, secure entry).
    void addTextField(std::function<void(QLineEdit*)> configure = {});
    QList<QLineEdit*> textFields() const;

    // As a tap on the action with this title: closes the alert, then runs the handler.
    // Returns false when there is no such action.
    bool triggerAction(const QString& title);

    Window::Layer presentationLayer() const override { return Window::Layer::Alert; }

protected:
    void loadView() override;

private:
    // What the keyboard asks of the alert (keyboard::Layer): focus stays in its view.
    QWidget* focusScope() override;
    bool pressReturn() override;
    bool pressEscape() override;

    void run(const AlertAction& action);
    void buildAlertCard(QWidget* card);
    void buildSheetCard(QWidget* card);
    // Title, message and text fields, or null when there are none.
    QWidget* buildHead(QWidget* parent, bool sheet);
    QAbstractButton* addButton(QBoxLayout* layout, QWidget* parent, const AlertAction& action,
                               bool sheet, bool lineLeft, bool lineTop);
    static QVBoxLayout* column(QWidget* widget);

    QString alertTitle_;
    QString message_;
    // The name of the control that had the focus as the alert came: a sheet without a title is
    // named by it, so that a screen reader says what the sheet is for.
    QString openerName_;
    Style style_;
    QList<AlertAction> actions_;
    QList<std::function<void(QLineEdit*)>> fieldConfigs_;
    QList<QPointer<QLineEdit>> fields_;
    bool done_ = false;
};

}  // namespace platform
