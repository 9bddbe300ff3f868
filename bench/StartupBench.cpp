// Start-up time: from process start to the first screen shown (the launcher painted in the
// application's window), beside a bare Qt window's start to its first paint, and their ratio.
// Each iteration starts this binary anew as a child in one of two modes; the child prints the
// monotonic clock at its first paint and leaves at once, and the parent takes the time since it
// started the child.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/AppDelegate.h"
#include "core/AppConfig.h"
#include "platform/foundation/Config.h"
#include "platform/ui/Window.h"

namespace {

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Leaves the process at the first paint of the watched widget, printing when that was.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) {
            // Let the paint happen first, then report.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("PAINTED %lld\n", static_cast<long long>(monotonicNs()));
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

int runChild(const char* mode, int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("campus"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.3"));
    const bool app = std::strcmp(mode, "app") == 0;
    if (app) {
        registerAppConfigDefaults();
        platform::Config::shared().load();
        // Nobody answers here: the launcher is on screen long before the request would fail.
        platform::Config::shared().set(QStringLiteral("api/host"), QStringLiteral("127.0.0.1:9"));
    }
    QApplication qapp(argc, argv);
    FirstPaint watcher;
    if (app) {
        AppDelegate::launch();
        platform::Window::keyWindow()->installEventFilter(&watcher);
    } else {
        auto* window = new QWidget();
        window->setFixedSize(375, 667);
        window->installEventFilter(&watcher);
        window->show();
    }
    return qapp.exec();
}

std::string g_self;

// Starts the child and answers the seconds from its start to its first paint (< 0: failed).
double startChild(const char* mode, const QString& home) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", env.value("QT_QPA_PLATFORM", "offscreen"));
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    child.setProcessEnvironment(env);
    const qint64 start = monotonicNs();
    child.start(QString::fromStdString(g_self), {QStringLiteral("--child=%1").arg(mode)});
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.indexOf("PAINTED ");
    if (at < 0) return -1;
    const qint64 painted = out.mid(at + 8).trimmed().split('\n').first().toLongLong();
    return double(painted - start) / 1e9;
}

void BM_StartToFirstScreen(benchmark::State& state) {
    QTemporaryDir home;
    double bareTotal = 0, appTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        const double bare = startChild("bare", home.path());
        const double app = startChild("app", home.path());
        if (bare < 0 || app < 0) {
            state.SkipWithError("a child did not paint");
            return;
        }
        state.SetIterationTime(app);
        bareTotal += bare;
        appTotal += app;
        ++runs;
    }
    if (runs == 0) return;
    state.counters["app_ms"] = appTotal / runs * 1e3;
    state.counters["bare_qt_ms"] = bareTotal / runs * 1e3;
    state.counters["ratio"] = appTotal / bareTotal;
}
BENCHMARK(BM_StartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0) return runChild(argv[i] + 8, argc, argv);
    g_self = argv[0];
    {
        // QProcess needs an application object in the parent.
        QCoreApplication parent(argc, argv);
        g_self = QCoreApplication::applicationFilePath().toStdString();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
