#include "account/AccountScenes.h"

#include "account/ZTForgetPhoneController.h"
#include "account/ZTLoginPhoneController.h"
#include "account/ZTModifyPasswordController.h"
#include "account/ZTModifyPhoneNumController.h"
#include "account/ZTVerificationPhoneNumController.h"
#include "platform/ui/screens/ScreenFactory.h"

namespace account {

// Two screens are registered as scenes of the storyboard named Main under their identifiers, and
// three by class name for the screens that make them that way. Each factory lambda builds a new
// controller every time it is called.
void registerAccountScenes() {
    using platform::ScreenFactory;
    const QString main = QStringLiteral("Main");
    ScreenFactory::registerScene(main, kPhoneNumberLoginScene,
                                 []() { return new ZTLoginPhoneController(); });
    ScreenFactory::registerScene(main, kForgetPasswordScene,
                                 []() { return new ZTForgetPhoneController(); });
    // These class-name strings must match the names other screens ask the factory for, or those
    // screens get nothing.
    ScreenFactory::registerClass(QStringLiteral("ZTVerificationPhoneNumController"),
                                 []() { return new ZTVerificationPhoneNumController(); });
    ScreenFactory::registerClass(QStringLiteral("ZTModifyPasswordController"),
                                 []() { return new ZTModifyPasswordController(); });
    ScreenFactory::registerClass(QStringLiteral("ZTModifyPhoneNumController"),
                                 []() { return new ZTModifyPhoneNumController(); });
}

}  // namespace account
