// The network watcher's backend libraries can be loaded on another thread at launch; the monitor
// started afterwards on the main thread takes them as they are and reports as before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <thread>

#include "platform/net/ReachabilityMonitor.h"
#include "tests/support/CaseIsolation.h"

using platform::ReachabilityMonitor;

namespace {

QByteArray mappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

QStringList backendPlugins() {
    QStringList files;
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir dir(path + QStringLiteral("/networkinformation"));
        for (const QString& file : dir.entryList(QDir::Files)) files << file;
    }
    return files;
}

}  // namespace

TEST(ReachabilityPreload, BackendLibrariesLoadOnAnotherThreadAndTheMonitorStillReportsOnce) {
    const QStringList plugins = backendPlugins();
    if (plugins.isEmpty()) GTEST_SKIP() << "no network-information backend is installed here";
    for (const QString& file : plugins) {
        // Nothing unloads a library: after other cases of this process it may be there already.
        if (mappedFiles().contains(file.toUtf8()) && zt::test::casesBefore() > 0)
            GTEST_SKIP() << "an earlier test in this process loaded them; run this test alone";
        ASSERT_FALSE(mappedFiles().contains(file.toUtf8()))
            << "already loaded: " << file.toStdString();
    }

    std::thread loader([] { ReachabilityMonitor::preloadBackendLibraries(); });
    loader.join();
    for (const QString& file : plugins)
        EXPECT_TRUE(mappedFiles().contains(file.toUtf8())) << file.toStdString();

    auto& monitor = ReachabilityMonitor::shared();
    QList<ReachabilityMonitor::Status> reports;
    monitor.setReachabilityStatusChangeHandler(
        [&](ReachabilityMonitor::Status s) { reports.append(s); });
    monitor.startMonitoring();
    QElapsedTimer waited;
    waited.start();
    while (reports.isEmpty() && waited.elapsed() < 5000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    monitor.stopMonitoring();
    monitor.setReachabilityStatusChangeHandler({});

    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first(), monitor.knownStatus());
}
