#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The family every screen draws its text in: it covers Chinese, Latin and digits.
QString systemFontFamily();
// The colour emoji font's family (platform/ui/controls/Emoji.h: which emoji it draws).
QString emojiFontFamily();
// The platform's "system font" of a size in points (one point is one device-independent pixel).
QFont systemFont(qreal size);
QFont boldSystemFont(qreal size);
// Makes the system family the application's default font (call once, after QApplication).
void installDefaultFont();
// Reads the platform's font list (fontconfig's configuration and caches) and the system family's
// styles on the calling thread (any thread, once QGuiApplication exists). Qt keeps them for the
// whole process under its own lock, so the first text shaped on the main thread no longer reads
// them.
void preloadFontDatabase();

}  // namespace platform
