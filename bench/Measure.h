// What the benchmarks measure of their own process: the calling thread's CPU time and the
// resident memory.
#pragma once

#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <algorithm>
#include <vector>

namespace zt::bench {

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's resident memory, in MiB (0 where the system does not tell).
inline double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1
               ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
               : 0;
}

// The CPU time of each of the process's threads, in milliseconds, by thread id.
inline QHash<QByteArray, double> threadsCpuMs() {
    QHash<QByteArray, double> out;
    const double tick = 1e3 / double(sysconf(_SC_CLK_TCK));
    for (const QString& id :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // After the name (in parentheses, which may hold spaces): utime and stime are the 12th
        // and 13th fields.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            out.insert(id.toLatin1(), (fields[11].toDouble() + fields[12].toDouble()) * tick);
    }
    return out;
}

// The most CPU time any one thread took since `before` (threadsCpuMs() then).
inline double busiestThreadMs(const QHash<QByteArray, double>& before) {
    double most = 0;
    const QHash<QByteArray, double> now = threadsCpuMs();
    for (auto it = now.begin(); it != now.end(); ++it)
        most = std::max(most, it.value() - before.value(it.key(), 0));
    return most;
}

// The median of `values`: the middle one, or the mean of the two middle ones of an even count;
// 0 when there are none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace zt::bench
