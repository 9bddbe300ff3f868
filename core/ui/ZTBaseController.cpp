/*
 * Lets a screen close its own modal presentation, animated.
 */
#include "core/ui/ZTBaseController.h"

void ZTBaseController::dismissController() {
    dismissViewController(true);
}
