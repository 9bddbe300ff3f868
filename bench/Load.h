// The machine's load when a benchmark prints its figures: a ratio is only worth reading beside
// how busy the machine was while it was measured.
#pragma once

#include <QFile>
#include <QString>

namespace zt::bench {

// The 1, 5 and 15-minute load averages ("2.10 1.95 1.80"), or "?" where the system has none.
inline QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

}  // namespace zt::bench
