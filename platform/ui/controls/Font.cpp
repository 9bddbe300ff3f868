#include "platform/ui/controls/Font.h"

#include <QApplication>
#include <QFontDatabase>

namespace platform {

QString systemFontFamily() {
    return QStringLiteral("Noto Sans CJK SC");
}

QString emojiFontFamily() {
    return QStringLiteral("Noto Color Emoji");
}

QFont systemFont(qreal size) {
    QFont f(systemFontFamily());
    // Emoji the system family lacks come from the colour emoji font rather than an outline
    // fallback (those it holds in outline: platform/ui/controls/Emoji.h).
    f.setFamilies({systemFontFamily(), emojiFontFamily()});
    // Sizes are points of the phone's logical screen, which map one to one to pixels here.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont boldSystemFont(qreal size) {
    QFont f = systemFont(size);
    f.setWeight(QFont::DemiBold);
    return f;
}

void installDefaultFont() {
    QApplication::setFont(systemFont(15));
}

void preloadFontDatabase() {
    // The font files themselves are opened by each thread that draws text (Qt keeps those per
    // thread): only the list is read here.
    QFontDatabase::styles(systemFontFamily());
}

}  // namespace platform
