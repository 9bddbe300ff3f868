// Start-up time and memory: the `campus` binary itself, from process start to its first screen
// painted, beside a separate program linked only to Qt Widgets that paints one window of the
// same size (bench_bare_window). Each child prints the monotonic clock at its first paint and its
// peak resident memory by then, and leaves; the parent takes the time since it started it.
// Offscreen always, and under a virtual X server (Xvfb) when one is installed. Each figure is
// the median of the runs (at least 10, `--runs N`); the ratios come last.
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Sample {
    double ms = -1;
    double rssMb = -1;
};

// Starts one child and reads its report; ms < 0 when it did not paint.
Sample startChild(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess child;
    child.setProcessEnvironment(env);
    const qint64 start = monotonicNs();
    child.start(program, args);
    Sample sample;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return sample;
    }
    const QByteArray out = child.readAllStandardOutput();
    const int at = out.indexOf("PAINTED ");
    if (at < 0) return sample;
    const QList<QByteArray> words = out.mid(at).split('\n').first().split(' ');
    if (words.size() < 4) return sample;
    sample.ms = double(words[1].toLongLong() - start) / 1e6;
    sample.rssMb = double(words[3].toLongLong()) / 1024.0;
    return sample;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Result {
    QString where;
    double appMs, bareMs, appMb, bareMb;
};

// Runs both children `runs` times, alternating, so that both see the same machine.
bool measure(const QString& where, const QProcessEnvironment& base, const QString& campus,
             const QString& bare, int runs, std::vector<Result>& results) {
    QTemporaryDir home;
    QProcessEnvironment env = base;
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.insert("CAMPUS_REPORT_FIRST_PAINT", "1");
    // Nobody answers here: the launcher is on screen long before the request would fail.
    QFile config(home.path() + "/campus.ini");
    if (config.open(QIODevice::WriteOnly)) config.write("[api]\nhost=127.0.0.1:9\n");
    config.close();
    std::vector<double> appMs, bareMs, appMb, bareMb;
    for (int i = 0; i < runs; ++i) {
        const Sample b = startChild(bare, {}, env);
        const Sample a = startChild(campus, {"--config", home.path() + "/campus.ini"}, env);
        if (a.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "%s: a child did not paint\n", qPrintable(where));
            return false;
        }
        appMs.push_back(a.ms);
        bareMs.push_back(b.ms);
        appMb.push_back(a.rssMb);
        bareMb.push_back(b.rssMb);
        std::printf("%-10s run %2d  campus %7.1f ms %6.1f MB   bare window %7.1f ms %6.1f MB\n",
                    qPrintable(where), i + 1, a.ms, a.rssMb, b.ms, b.rssMb);
        std::fflush(stdout);
    }
    results.push_back({where, median(appMs), median(bareMs), median(appMb), median(bareMb)});
    return true;
}

// A virtual X server on a free display, or nothing when Xvfb is not installed.
struct Xvfb {
    QProcess process;
    QString display;
    bool start() {
        const QString binary = QStandardPaths::findExecutable("Xvfb");
        if (binary.isEmpty()) return false;
        int n = 150;
        while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
               QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            ++n;
        display = QStringLiteral(":%1").arg(n);
        process.start(binary, {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!process.waitForStarted(5000)) return false;
        for (int i = 0; i < 100; ++i) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) return true;
            QThread::msleep(50);
        }
        return false;
    }
    ~Xvfb() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(3000)) process.kill();
        process.waitForFinished();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication parent(argc, argv);
    int runs = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(10, std::atoi(argv[i + 1]));
    const QString dir = QCoreApplication::applicationDirPath();
    const QString campus = dir + "/campus", bare = dir + "/bench_bare_window";
    if (!QFile::exists(campus) || !QFile::exists(bare)) {
        std::fprintf(stderr, "build campus and bench_bare_window first\n");
        return 1;
    }

    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.remove("DISPLAY");
    base.remove("WAYLAND_DISPLAY");
    base.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::vector<Result> results;
    QProcessEnvironment offscreen = base;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    bool ok = measure("offscreen", offscreen, campus, bare, runs, results);

    Xvfb x;
    if (x.start()) {
        QProcessEnvironment xcb = base;
        xcb.insert("QT_QPA_PLATFORM", "xcb");
        xcb.insert("DISPLAY", x.display);
        ok = measure("xvfb", xcb, campus, bare, runs, results) && ok;
    } else {
        std::printf("xvfb: not installed, not measured\n");
    }

    std::printf("\nmedians of %d runs\n", runs);
    for (const Result& r : results)
        std::printf("%-10s campus %7.1f ms %6.1f MB   bare window %7.1f ms %6.1f MB\n",
                    qPrintable(r.where), r.appMs, r.appMb, r.bareMs, r.bareMb);
    for (const Result& r : results)
        std::printf("ratio %-10s start to first paint %.2f x   peak memory %.2f x\n",
                    qPrintable(r.where), r.appMs / r.bareMs, r.appMb / r.bareMb);
    return ok ? 0 : 1;
}
