// Start-up time and memory: the `campus` binary itself, from process start to the end of the
// frame that first paints what a student waits for, beside a separate program linked only to Qt
// Widgets that paints one Chinese label in a window of the same size (bench_bare_window). Three
// starts of the application, against the stand-in service (started here): a first start (new
// settings and data folders, made as the start goes), to the welcome screen; signed out, to the
// welcome screen; signed in with the session kept from before, to the Home tab with its news
// rows. Beside both runs a third program (bench_start_sequence) that makes only the start the
// application must make (the launcher's picture, "Version" then "Init", the first screen, the
// Home tab's requests and its news rows) and nothing else: what it takes over the bare window is
// the cost of that start itself, under which no application that keeps it can go. Each child
// prints the monotonic clock at the end of that frame and its peak resident memory by then, and
// leaves; the parent takes the time since it started it. Each start but the first ones follows
// one start that is not counted, so the application's files (the reply cache, the picture cache)
// are those of a student who used it before; each first start has new folders of its own. Offscreen
// always, and under a virtual X server (Xvfb) when one is installed. Each figure is the median of
// the runs (at least 10, `--runs N`); each time ratio is the median of the ratios of a start to the
// bare window's start just before it (the machine drifts over a pass by more than the two differ);
// the ratios come last, with the machine's load beside them.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/Load.h"
#include "bench/Measure.h"

namespace {

using zt::bench::median;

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
    if (!child.waitForFinished(30000)) {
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

// Asks a helper process to end, and ends it when it does not within 3 s.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) process.kill();
    process.waitForFinished();
}

// The stand-in service on a free loopback port, for the life of the object.
struct StandIn {
    QTemporaryDir data;
    QProcess process;
    int port = 0;

    bool start(const QString& binary) {
        process.start(binary, {"--data", data.path(), "--port", "0"});
        if (!process.waitForStarted(5000)) return false;
        QByteArray out;
        while (process.waitForReadyRead(10000)) {
            out += process.readAllStandardOutput();
            for (const QByteArray& line : out.split('\n')) {
                const QList<QByteArray> words = line.trimmed().split(' ');
                if (words.size() == 2 && words[0] == "PORT") port = words[1].toInt();
            }
            if (port > 0) return true;
        }
        return false;
    }
    QString apiHost() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    // Signs the session `sid` in to the sample student.
    bool signIn(const QString& sid) {
        QNetworkAccessManager manager;
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1/__control/session").arg(port)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QJsonObject body{{"sid", sid}, {"account", "13800000001"}};
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const bool ok = reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        return ok;
    }
    ~StandIn() { stop(process); }
};

// The three programs started side by side.
struct Programs {
    QString campus, bare, sequence;
};

// One start of the application: where its files live and which screen ends it.
struct Scenario {
    QString name;             // "first", "welcome" or "home"
    QString screen;           // the application's CAMPUS_REPORT_FIRST_PAINT
    QString sessionID;        // kept from an earlier run; empty when signed out
    bool firstStart = false;  // new folders for each start of the application
};

struct Result {
    QString where, scenario;
    double appMs, bareMs, appMb, bareMb, seqMs, seqMb;
    double timeRatio;  // median of each start's time over the bare window's beside it
    double seqRatio;   // the same for the start's own sequence
};

// A home folder of its own: the configuration pointing at the stand-in and, for a kept session,
// the user defaults holding it.
QProcessEnvironment prepareHome(const QTemporaryDir& home, const QProcessEnvironment& base,
                                const Scenario& scenario, const StandIn& standin) {
    QProcessEnvironment env = base;
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.insert("CAMPUS_REPORT_FIRST_PAINT", scenario.screen);
    QFile config(home.path() + "/campus.ini");
    if (config.open(QIODevice::WriteOnly))
        config.write(QStringLiteral("[api]\nhost=%1\n").arg(standin.apiHost()).toUtf8());
    config.close();
    if (!scenario.sessionID.isEmpty()) {
        QDir().mkpath(home.path() + "/config/campus");
        QFile defaults(home.path() + "/config/campus/defaults.ini");
        if (defaults.open(QIODevice::WriteOnly))
            defaults.write(
                QStringLiteral("[General]\nSESSION_ID=%1\n").arg(scenario.sessionID).toUtf8());
    }
    return env;
}

// Runs the three children `runs` times, in turn, so that all see the same machine: the bare
// window before the application, and again before the start alone.
bool measure(const QString& where, const Scenario& scenario, const QProcessEnvironment& base,
             const StandIn& standin, const Programs& programs, int runs,
             std::vector<Result>& results) {
    QTemporaryDir home;
    const QProcessEnvironment env = prepareHome(home, base, scenario, standin);
    const QStringList args{"--config", home.path() + "/campus.ini"};
    // Not counted: the first start makes the files a returning student has (and brings the
    // programs into memory for a first start).
    if (startChild(programs.campus, args, env).ms < 0) {
        std::fprintf(stderr, "%s %s: the application did not paint\n", qPrintable(where),
                     qPrintable(scenario.name));
        return false;
    }
    std::vector<double> appMs, bareMs, appMb, bareMb, ratios, seqMs, seqMb, seqRatios;
    for (int i = 0; i < runs; ++i) {
        // Each of the two starts right after a start of the bare window, its yardstick, which
        // also leaves the stand-in time to end what the start before left open.
        const Sample b = startChild(programs.bare, {}, env);
        Sample a;
        if (scenario.firstStart) {
            QTemporaryDir fresh;
            a = startChild(programs.campus, {"--config", fresh.path() + "/campus.ini"},
                           prepareHome(fresh, base, scenario, standin));
        } else {
            a = startChild(programs.campus, args, env);
        }
        const Sample bq = startChild(programs.bare, {}, env);
        const Sample q = startChild(programs.sequence, args, env);
        if (a.ms < 0 || b.ms < 0 || bq.ms < 0 || q.ms < 0) {
            std::fprintf(stderr, "%s %s: a child did not paint\n", qPrintable(where),
                         qPrintable(scenario.name));
            return false;
        }
        appMs.push_back(a.ms);
        bareMs.push_back(b.ms);
        appMb.push_back(a.rssMb);
        bareMb.push_back(b.rssMb);
        ratios.push_back(a.ms / b.ms);
        seqMs.push_back(q.ms);
        seqMb.push_back(q.rssMb);
        seqRatios.push_back(q.ms / bq.ms);
        std::printf(
            "%-10s %-8s run %2d  campus %7.1f ms %6.1f MB   bare window %7.1f ms %6.1f MB   "
            "start alone %7.1f ms %6.1f MB\n",
            qPrintable(where), qPrintable(scenario.name), i + 1, a.ms, a.rssMb, b.ms, b.rssMb, q.ms,
            q.rssMb);
        std::fflush(stdout);
    }
    results.push_back({where, scenario.name, median(appMs), median(bareMs), median(appMb),
                       median(bareMb), median(seqMs), median(seqMb), median(ratios),
                       median(seqRatios)});
    return true;
}

// A virtual X server on a free display, or nothing when Xvfb is not installed. It does not
// reset when its last client leaves (as a desktop's server never does when an application
// closes): a resetting server compiles its keyboard map again (it runs xkbcomp) just as the next
// start connects, and each start then waited for it at a random point, by 10-40 ms.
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
        process.start(binary,
                      {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
        if (!process.waitForStarted(5000)) return false;
        for (int i = 0; i < 100; ++i) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) return true;
            QThread::msleep(50);
        }
        return false;
    }
    ~Xvfb() { stop(process); }
};

bool measureAll(const QString& where, const QProcessEnvironment& env, StandIn& standin,
                const Programs& programs, int runs, std::vector<Result>& results) {
    // A session per environment, so that each starts from its own kept session.
    const QString sid = QStringLiteral("bench-%1").arg(where);
    if (!standin.signIn(sid)) {
        std::fprintf(stderr, "the stand-in did not sign the session in\n");
        return false;
    }
    bool ok = measure(where, {"first", "welcome", QString(), true}, env, standin, programs, runs,
                      results);
    ok = measure(where, {"welcome", "welcome", QString()}, env, standin, programs, runs, results) &&
         ok;
    return measure(where, {"home", "home", sid}, env, standin, programs, runs, results) && ok;
}

const Result* find(const std::vector<Result>& results, const QString& where,
                   const QString& scenario) {
    for (const Result& r : results)
        if (r.where == where && r.scenario == scenario) return &r;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication parent(argc, argv);
    int runs = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(10, std::atoi(argv[i + 1]));
    const QString dir = QCoreApplication::applicationDirPath();
    const Programs programs{dir + "/campus", dir + "/bench_bare_window",
                            dir + "/bench_start_sequence"};
    const QString standinBinary = dir + "/standin";
    if (!QFile::exists(programs.campus) || !QFile::exists(programs.bare) ||
        !QFile::exists(programs.sequence) || !QFile::exists(standinBinary)) {
        std::fprintf(stderr,
                     "build campus, standin, bench_bare_window and bench_start_sequence first\n");
        return 1;
    }
    const QString loadBefore = zt::bench::loadAverage();

    StandIn standin;
    if (!standin.start(standinBinary)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }

    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.remove("DISPLAY");
    base.remove("WAYLAND_DISPLAY");
    base.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::vector<Result> results;
    QStringList places{"offscreen"};
    QProcessEnvironment offscreen = base;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    bool ok = measureAll("offscreen", offscreen, standin, programs, runs, results);

    Xvfb x;
    if (x.start()) {
        QProcessEnvironment xcb = base;
        xcb.insert("QT_QPA_PLATFORM", "xcb");
        xcb.insert("DISPLAY", x.display);
        ok = measureAll("xvfb", xcb, standin, programs, runs, results) && ok;
        places << "xvfb";
    } else {
        std::printf("xvfb: not installed, not measured\n");
    }

    std::printf("\nmedians of %d runs\n", runs);
    for (const Result& r : results)
        std::printf(
            "%-10s %-8s campus %7.1f ms %6.1f MB   bare window %7.1f ms %6.1f MB   "
            "start alone %7.1f ms %6.1f MB\n",
            qPrintable(r.where), qPrintable(r.scenario), r.appMs, r.appMb, r.bareMs, r.bareMb,
            r.seqMs, r.seqMb);
    // Goals, on a quiet machine: each start within 1.3x the bare window, memory at Home within
    // 1.8x. Before each place's ratios, the start alone's: no application that keeps that start
    // goes below them.
    const QString loadAfter = zt::bench::loadAverage();
    std::printf("\nload (1, 5, 15 min): %s before, %s after, on %d cores\n", qPrintable(loadBefore),
                qPrintable(loadAfter), QThread::idealThreadCount());
    for (const QString& where : places) {
        const Result* first = find(results, where, "first");
        const Result* welcome = find(results, where, "welcome");
        const Result* home = find(results, where, "home");
        if (!first || !welcome || !home) continue;
        std::printf(
            "start alone %-10s first start to welcome %.2f x   signed out to welcome %.2f x   "
            "signed in to Home with news %.2f x   peak memory at Home %.2f x\n"
            "ratio %-10s first start to welcome %.2f x   signed out to welcome %.2f x   "
            "signed in to Home with news %.2f x   peak memory at Home %.2f x   load %s\n",
            qPrintable(where), first->seqRatio, welcome->seqRatio, home->seqRatio,
            home->seqMb / home->bareMb, qPrintable(where), first->timeRatio, welcome->timeRatio,
            home->timeRatio, home->appMb / home->bareMb, qPrintable(loadAfter));
    }
    return ok ? 0 : 1;
}
