/*
 * Hands out the signing module's table, loading its library on first use through the module
 * loader.
 */
#include "platform/foundation/Signing.h"

#include "platform/foundation/Modules.h"

namespace platform::signing {

const Engine* engine() {
    return static_cast<const Engine*>(
        modules::load(QStringLiteral("zt_signing"), "zt_signing_engine"));
}

}  // namespace platform::signing
