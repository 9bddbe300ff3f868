#pragma once

#include <QString>

namespace platform {

// The application's own folders, after the XDG variables (so a run is isolated by setting them).
// Each is created on first use, owner-only.
namespace paths {
QString configDir();    // $XDG_CONFIG_HOME/<app>
QString dataDir();      // $XDG_DATA_HOME/<app>: the "documents" folder
QString cacheDir();     // $XDG_CACHE_HOME/<app>: private caches and temporary files
QString picturesDir();  // the user's pictures folder (album picker)
// Makes the folder (and parents) and restricts it to the owner.
QString ensurePrivateDir(const QString& path);
// Writes a file atomically and owner-only; false when it could not.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
}  // namespace paths

}  // namespace platform
