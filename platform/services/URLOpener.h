#pragma once

#include <QUrl>
#include <memory>

namespace platform {

// Opens an address outside the application (the system browser).
class URLOpener {
public:
    virtual ~URLOpener() = default;

    // False when the address was not opened. Addresses come from the server, so only http and
    // https ones are handed on: a file or custom-scheme address could start a local program.
    virtual bool openURL(const QUrl& url) = 0;

    static bool isOpenable(const QUrl& url);

    static URLOpener& shared();
    // Replaces the shared instance (tests); nullptr restores the local one. The caller keeps
    // ownership.
    static void setShared(URLOpener* opener);
    // Opens through QDesktopServices.
    static std::unique_ptr<URLOpener> makeLocal();
};

}  // namespace platform
