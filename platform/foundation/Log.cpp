/*
 * Writes each log line to stderr and, once a path is set, appends it with a timestamp to an
 * owner-only file; one mutex orders both writes across threads and guards the path.
 */
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTextStream>

#include <cstdio>

namespace platform {
namespace {
QMutex g_mutex;
QString g_path;
}  // namespace

void setLogFile(const QString& path) {
    QMutexLocker lock(&g_mutex);
    g_path = path;
}

void log(const QString& line) {
    // Encoded before taking the lock, so the mutex covers only the writes.
    const QByteArray utf8 = line.toUtf8();
    QMutexLocker lock(&g_mutex);
    std::fprintf(stderr, "%s\n", utf8.constData());
    if (!g_path.isEmpty()) {
        // Opened and closed for every line, so a path set later takes effect at the next line.
        QFile f(g_path);
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            f.write(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + utf8 +
                    '\n');
        }
    }
}

QString masked(const QString& secret) {
    if (secret.isNull()) return QStringLiteral("(null)");
    // Four characters or fewer are starred whole: "abcd" gives "****", while "abcdef" gives
    // "ab**ef".
    if (secret.size() <= 4) return QString(secret.size(), u'*');
    return secret.left(2) + QString(secret.size() - 4, u'*') + secret.right(2);
}

}  // namespace platform
