/*
 * Points the process's home and XDG folders at a test folder, and spins Qt's event loop for waits
 * in tests.
 */
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>

namespace zt::test {
namespace {
// The folder last given to useHome; empty until then, and that is what home() returns.
QString g_home;
}

void useHome(const QString& home) {
    g_home = home;
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/.run").toUtf8());
    QDir().mkpath(home + "/.run");
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(home + "/.run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString home() {
    return g_home;
}

bool waitFor(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        // A last look after the deadline, so a thing that came during the final spin still counts.
        if (t.elapsed() > timeoutMs) return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Objects given to deleteLater are destroyed here too, so a predicate can see them gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void spin(int ms) {
    QElapsedTimer t;
    t.start();
    // A do-while, so spin(0) still handles what is pending once.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < ms);
}

}  // namespace zt::test
