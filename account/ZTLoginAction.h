#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;

namespace platform {
class ViewController;
}

// The sign-in action both sign-in screens run, with the parts that differ between them.
struct ZTLoginAction {
    // ZTValidationService rule of the identity field, and the toast when it fails.
    std::function<bool(const QString&)> identityRule;
    QString identityRuleMessage;
    int type = 0;  // Login "Type": 0 phone number, 1 student number
    QString successText;
    // The phone screen checks for the store-review account after a sign-in.
    bool reviewAccountCheck = false;

    // Validates the fields, signs in, shows the outcome and, 1 s after the success display, stores
    // the account and asks the application delegate for the root screen. Failures show in the
    // one-button error alert over `screen`. The reply is bound to the screen's lifetime; the steps
    // after the success display are not: the server has opened the session, and it is stored also
    // when the student leaves the screen during the message.
    // `signingIn` is the screen's flag: set when Login goes out, cleared on an error. While it is
    // set the action does nothing (the flag of core/api/ZTSave.h).
    void run(platform::ViewController* screen, QLineEdit* identityField, QLineEdit* passwordField,
             bool& signingIn) const;

    static ZTLoginAction byPhone();
    static ZTLoginAction byStudentNumber();

    // The user-defaults key of the review-mode marker and its value.
    static inline const QString kReviewKey = QStringLiteral("time");
    static inline const QString kReviewValue = QStringLiteral("shenhe");
};
