// The program's entry: reads the configuration, makes the Qt application and hands over to
// AppDelegate. Command line: --config FILE (or --config=FILE) names the configuration file;
// every other argument goes to Qt (-platform, -style...).
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHostAddress>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ZTIndexController.h"
#include "core/AppConfig.h"
#include "core/cache/ZTSQLitManager.h"
#include "home/ZTHomeNewsCell.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Memory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HostMapping.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/Window.h"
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

long long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// For the start-up benchmark (bench/StartupBench): CAMPUS_REPORT_FIRST_PAINT names a screen,
// "welcome" (the signed-out welcome screen) or "home" (the Home tab with a news row). Once the
// frame that first paints it has ended, the application prints when that was (monotonic clock,
// ns) and its peak resident memory by then, and leaves once its background writes are done. A
// widget of the screen receiving its paint event marks the frame; the report is queued behind it,
// so it runs once the frame is flushed.
class FirstScreenReport : public QObject {
public:
    FirstScreenReport(QString screen, QObject* parent)
        : QObject(parent), screen_(std::move(screen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_ && watched->isWidgetType() &&
            isOnScreen(static_cast<QWidget*>(watched))) {
            reported_ = true;
            QMetaObject::invokeMethod(this, &FirstScreenReport::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool isOnScreen(const QWidget* widget) const {
        if (screen_ == QLatin1String("home")) {
            for (const QObject* o = widget; o; o = o->parent())
                if (qobject_cast<const ZTHomeNewsCell*>(o)) return true;
            return false;
        }
        const platform::Window* window = platform::Window::keyWindow();
        const auto* welcome =
            window ? qobject_cast<ZTIndexController*>(window->rootViewController()) : nullptr;
        if (!welcome || !welcome->isViewLoaded()) return false;
        const QWidget* view = const_cast<ZTIndexController*>(welcome)->view();
        return widget == view || view->isAncestorOf(widget);
    }
    static void report() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("PAINTED %lld RSS %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    peakRssKb());
        std::fflush(stdout);
        // What the start wrote in the background reaches its files first, so that the next
        // start finds those of a student who used the application before.
        platform::UserDefaults::standard().synchronize();
        if (platform::DatabaseQueue* cache = ZTSQLitManager::sharemanager().queue())
            cache->inDatabase([](platform::Database&) {});
        _exit(0);
    }

    QString screen_;
    bool reported_ = false;
};

void reportFirstScreenWhenAsked(QApplication& app) {
    const QString screen = qEnvironmentVariable("CAMPUS_REPORT_FIRST_PAINT");
    if (screen != QLatin1String("home") && screen != QLatin1String("welcome")) return;
    app.installEventFilter(new FirstScreenReport(screen, &app));
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is read: the session id and the payment signing key live in this memory.
    platform::memory::keepPrivate();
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
    QApplication app(qtArgc, qtArgs.data());

    reportFirstScreenWhenAsked(app);
    AppDelegate* delegate = AppDelegate::launch();
    // The desktop session ends an application with SIGTERM: it closes as a closed window does.
    platform::Application::shared().quitOnTerminationSignal();
    const int result = app.exec();
    delete delegate;
    return result;
}
