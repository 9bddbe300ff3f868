/*
 * Finds a module's library, calls its entry function and remembers the answer per module and
 * entry, so each pair is searched for and called at most once.
 */
#include "platform/foundation/Modules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include "platform/foundation/Log.h"

namespace platform::modules {

const void* load(const QString& module, const char* entry) {
    static QHash<QString, const void*> loaded;
    const QString key = module + QLatin1Char('/') + QLatin1String(entry);
    if (auto it = loaded.constFind(key); it != loaded.constEnd()) return *it;

    using Entry = const void* (*)();
    Entry function = nullptr;
    // The program's own folder is tried before the build-time folder, and the first library there
    // that exports `entry` wins: module "zt_signing" is looked for as "<dir>/libzt_signing.so".
    QStringList places{QCoreApplication::applicationDirPath()};
#ifdef ZT_MODULE_DIR
    places << QStringLiteral(ZT_MODULE_DIR);
#endif
    QString why;
    for (const QString& dir : places) {
        const QString path = dir + QStringLiteral("/lib") + module + QStringLiteral(".so");
        if (!QFileInfo::exists(path)) continue;
        // The QLibrary object goes out of scope without unload(), so the library stays loaded and
        // the resolved function stays callable.
        QLibrary library(path);
        function = reinterpret_cast<Entry>(library.resolve(entry));
        if (function) break;
        // Only the last failure's reason is kept; when no file exists it stays empty and is logged
        // as "not found".
        why = library.errorString();
    }
    const void* table = function ? function() : nullptr;
    if (!table)
        log(QStringLiteral("module %1 could not be loaded: %2")
                .arg(module, why.isEmpty() ? QStringLiteral("not found") : why));
    // A failure is kept too, as null, so it is logged once and never retried.
    loaded.insert(key, table);
    return table;
}

}  // namespace platform::modules
