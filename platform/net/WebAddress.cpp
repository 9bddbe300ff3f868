/*
 * Accepts a URL only when valid, with a host, and http or https in any letter case.
 */
#include "platform/net/WebAddress.h"

namespace platform {

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace platform
