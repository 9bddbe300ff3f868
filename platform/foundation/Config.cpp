/*
 * Keeps one process-wide set of settings, where values read from an INI file or set in code win
 * over defaults. load() merges into the values already there, and clear() drops values but keeps
 * defaults.
 */
#include "platform/foundation/Config.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/foundation/Paths.h"

namespace platform {

Config& Config::shared() {
    static Config c;
    return c;
}

// With no path, a missing default file is not an error; an unreadable explicit path answers false
// and changes nothing.
bool Config::load(const QString& explicitPath) {
    QString path = explicitPath;
    if (path.isEmpty()) {
        path = paths::configDir() + "/campus.ini";
        if (!QFileInfo::exists(path)) return true;
    } else if (!QFileInfo(path).isReadable()) {
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    for (const QString& key : ini.allKeys()) values_.insert(key, ini.value(key));
    loadedFrom_ = path;
    return true;
}

void Config::setDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        defaults_.insert(it.key(), it.value());
}

void Config::set(const QString& key, const QVariant& value) {
    values_.insert(key, value);
}

void Config::clear() {
    values_.clear();
    loadedFrom_.clear();
}

// A key in neither map gives a null QVariant.
QVariant Config::value(const QString& key) const {
    auto it = values_.find(key);
    if (it != values_.end()) return it.value();
    return defaults_.value(key);
}

}  // namespace platform
