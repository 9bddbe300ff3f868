/*
 * Builds a kURLErrorDomain error whose user info carries its own description and the failing URL
 * as text.
 */
#include "platform/net/URLErrors.h"

namespace platform {

Error makeURLError(qint64 code, const QUrl& url) {
    Error error(kURLErrorDomain, code);
    error.userInfo.insert(kLocalizedDescriptionKey, error.localizedDescription());
    error.userInfo.insert(kFailingURLStringKey, url.toString());
    return error;
}

}  // namespace platform
