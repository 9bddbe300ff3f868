/*
 * Lets a controller close itself through dismissViewController(true).
 */
#include "app/ZTBaseController.h"

void ZTBaseController::dismissController() {
    dismissViewController(true);
}
