#pragma once

#include <QUrl>

namespace platform {

// An address that names a web page: http or https with a host. Addresses from outside the
// application (a server's reply, a push) are opened or loaded only when they are one: a file or
// custom-scheme address could show a local file or start a local program.
bool isWebAddress(const QUrl& url);

}  // namespace platform
