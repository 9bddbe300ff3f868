#include "pay/PaySettings.h"

#include "platform/foundation/Config.h"

namespace pay {

QString serverAddress(const QString& path) {
    return QStringLiteral("http://") + setting("host") + path;
}

QString setting(const char* name) {
    return platform::Config::shared().string(QStringLiteral("pay/") + QLatin1String(name));
}

}  // namespace pay
