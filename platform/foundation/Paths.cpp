/*
 * Resolves the application's folders from the XDG variables or home-relative defaults, making each
 * one and restricting it to its owner on every call, and writes files through a temporary that
 * replaces the target only when written whole.
 */
#include "platform/foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::paths {
namespace {
QString appName() {
    QString n = QCoreApplication::applicationName();
    // An unset application name falls back to "campus", so the folders have a name even before the
    // application sets its own.
    return n.isEmpty() ? QStringLiteral("campus") : n;
}
QString xdg(const char* var, const QString& fallback) {
    QString v = qEnvironmentVariable(var);
    // An empty variable counts as unset: with XDG_CACHE_HOME empty and home /h, the cache base is
    // /h/.cache.
    if (v.isEmpty()) v = QDir::homePath() + fallback;
    return v;
}
}  // namespace

QString ensurePrivateDir(const QString& path) {
    // Runs on each call, so a folder removed while the program runs is made again at its next use.
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString configDir() {
    return ensurePrivateDir(xdg("XDG_CONFIG_HOME", "/.config") + "/" + appName());
}
QString dataDir() {
    return ensurePrivateDir(xdg("XDG_DATA_HOME", "/.local/share") + "/" + appName());
}
QString cacheDir() {
    return ensurePrivateDir(xdg("XDG_CACHE_HOME", "/.cache") + "/" + appName());
}

QString picturesDir() {
    QString p = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return p.isEmpty() ? QDir::homePath() + "/Pictures" : p;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // A short write discards the temporary, leaving any existing file as it was.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    // commit() puts the temporary in place of the target; when it answers false the old file
    // stays.
    return f.commit();
}

}  // namespace platform::paths
