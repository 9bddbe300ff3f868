/*
 * Local link opening: addresses that pass isOpenable go to the desktop's default handler, others
 * are logged and refused, and makeLocal supplies this opener to URLOpener::shared() on first use.
 */
#include "platform/services/URLOpener.h"

#include "platform/net/WebAddress.h"

#include <QDesktopServices>

#include "platform/foundation/Log.h"

namespace platform {
namespace {

class LocalURLOpener final : public URLOpener {
public:
    bool openURL(const QUrl& url) override {
        if (!isOpenable(url)) {
            log("not opening an address of scheme \"" + url.scheme() + "\"");
            return false;
        }
        // This can still return false when the desktop finds no handler or fails to launch one.
        return QDesktopServices::openUrl(url);
    }
};

}  // namespace

bool URLOpener::isOpenable(const QUrl& url) {
    return isWebAddress(url);
}

std::unique_ptr<URLOpener> URLOpener::makeLocal() {
    return std::make_unique<LocalURLOpener>();
}

}  // namespace platform
