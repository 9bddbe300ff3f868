// The program's entry: reads the configuration, makes the Qt application and hands over to
// AppDelegate. Command line: --config FILE (or --config=FILE) names the configuration file;
// every other argument goes to Qt (-platform, -style...).
#include <QApplication>
#include <QHostAddress>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "app/FirstScreenReport.h"
#include "core/AppConfig.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Memory.h"
#include "platform/net/HostMapping.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/web/WebEngineSetup.h"

#ifndef ZT_APP_VERSION
#define ZT_APP_VERSION "0"
#endif

namespace {

// The web pages of the service (and the payment server) live under the session cookie's domain.
// When the service runs on this machine (the stand-in: a loopback API host), that domain is made
// to resolve here as well, for the web engine and the HTTP client, so the pages, their cookie and
// the order query reach it; a service elsewhere keeps the real names.
void mapServiceDomainWhenLocal() {
    const auto& config = platform::Config::shared();
    const QString host =
        QUrl(QStringLiteral("http://") + config.string(QStringLiteral("api/host"))).host();
    const QHostAddress address(host);
    const bool local =
        host == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
    if (!local) return;
    const QString domain = config.string(QStringLiteral("web/cookieDomain"));
    const QString target = address.isNull() ? QStringLiteral("127.0.0.1") : host;
    platform::web::mapDomainToAddress(domain, target);
    // The payment server's order query goes through the HTTP client, under the same domain.
    platform::net::mapDomainToAddress(domain, target);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is read: the session id and the payment signing key live in this memory.
    platform::memory::keepPrivate();
    platform::memory::mapLargeBlocks();
    QCoreApplication::setApplicationName(QStringLiteral("campus"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZT_APP_VERSION));

    QString configPath;
    std::vector<char*> qtArgs;
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (i > 0 && arg == "--config") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "campus: --config needs a file\n");
                return 2;
            }
            configPath = QString::fromLocal8Bit(argv[++i]);
        } else if (i > 0 && arg.startsWith("--config=")) {
            configPath = QString::fromLocal8Bit(arg.mid(9));
        } else {
            qtArgs.push_back(argv[i]);
        }
    }

    registerAppConfigDefaults();
    if (!platform::Config::shared().load(configPath)) {
        std::fprintf(stderr, "campus: cannot read the configuration file %s\n",
                     configPath.toLocal8Bit().constData());
        return 2;
    }
    mapServiceDomainWhenLocal();

    int qtArgc = int(qtArgs.size());
    qtArgs.push_back(nullptr);
    platform::web::prepareBeforeApplication();
    auto app = std::make_unique<QApplication>(qtArgc, qtArgs.data());

    reportFirstScreenWhenAsked(*app);
    AppDelegate* delegate = AppDelegate::launch();
    // The desktop session ends an application with SIGTERM: it closes as a closed window does.
    platform::Application::shared().quitOnTerminationSignal();
    const int result = app->exec();
    delete delegate;
    app.reset();
    return platform::dispatch::leave(result);
}
