#include "platform/services/URLOpener.h"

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
        return QDesktopServices::openUrl(url);
    }
};

}  // namespace

bool URLOpener::isOpenable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

std::unique_ptr<URLOpener> URLOpener::makeLocal() {
    return std::make_unique<LocalURLOpener>();
}

}  // namespace platform
