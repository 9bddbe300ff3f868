#pragma once

#include <QString>

// The account screens that the storyboard "Main" holds as scenes, made by the platform's screen
// factory by their identifiers, and the account screens other screens make by class name.
namespace account {

inline const QString kPhoneNumberLoginScene = QStringLiteral("segument_phonenumber");
inline const QString kForgetPasswordScene = QStringLiteral("segument_forgetpassword");

// Registers the account scenes and classes with platform::ScreenFactory. Safe to call again.
void registerAccountScenes();

}  // namespace account
