#pragma once

#include <QUrl>
#include <memory>

#include "platform/services/SharedService.h"

namespace platform {

// Opens an address outside the application (the system browser).
class URLOpener : public SharedService<URLOpener> {
public:
    virtual ~URLOpener() = default;

    // False when the address was not opened. Addresses come from the server, so only http and
    // https ones are handed on: a file or custom-scheme address could start a local program.
    virtual bool openURL(const QUrl& url) = 0;

    static bool isOpenable(const QUrl& url);

    // Opens through QDesktopServices.
    static std::unique_ptr<URLOpener> makeLocal();
};

}  // namespace platform
