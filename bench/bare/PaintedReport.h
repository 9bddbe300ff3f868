// What a program started by the start-up benchmark prints once the frame it waits for has ended:
// "PAINTED <monotonic clock, ns> RSS <peak resident memory, kB>", then it leaves at once. Header
// only, so that the yardsticks link nothing beyond Qt.
#pragma once

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <chrono>
#include <cstdio>

namespace zt::bench {

inline long long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

inline void reportPaintedAndLeave() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf(
        "PAINTED %lld RSS %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
        peakRssKb());
    std::fflush(stdout);
    _exit(0);
}

}  // namespace zt::bench
