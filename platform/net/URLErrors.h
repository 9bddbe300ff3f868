#pragma once

#include <QUrl>

#include "platform/foundation/Error.h"

namespace platform {

// User-info keys that the client's errors carry besides Error.h's.
inline const QString kFailingURLStringKey = QStringLiteral("NSErrorFailingURLStringKey");

// A transport error in kURLErrorDomain with its description and the failing URL.
Error makeURLError(qint64 code, const QUrl& url);

}  // namespace platform
