#pragma once

#include <QString>

namespace platform::web {

// Readies the process for a web engine that is loaded only when the first web page is needed.
// Must run before the QApplication is made. See the source for the choice of software drawing.
void prepareBeforeApplication();

// Makes the web engine resolve `domain` and every host under it to `address`, so that pages of
// a service reached under its own domain (and the cookies set for that domain) work against a
// server on this machine. Must run before the QApplication is made; later calls have no effect
// on an engine already started. A leading dot of the domain is ignored.
void mapDomainToAddress(const QString& domain,
                        const QString& address = QStringLiteral("127.0.0.1"));

}  // namespace platform::web
