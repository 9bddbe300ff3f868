#include "platform/services/URLOpener.h"

#include <QDesktopServices>
#include <atomic>

#include "platform/foundation/Log.h"

namespace platform {
namespace {

std::atomic<URLOpener*> g_shared{nullptr};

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

URLOpener& URLOpener::shared() {
    if (URLOpener* p = g_shared.load()) return *p;
    static const std::unique_ptr<URLOpener> local = makeLocal();
    return *local;
}

void URLOpener::setShared(URLOpener* opener) {
    g_shared.store(opener);
}

std::unique_ptr<URLOpener> URLOpener::makeLocal() {
    return std::make_unique<LocalURLOpener>();
}

}  // namespace platform
