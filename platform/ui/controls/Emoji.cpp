#include "platform/ui/controls/Emoji.h"

#include <unicode/uchar.h>

#include <QTextBoundaryFinder>
#include <QTextCharFormat>

#include "platform/ui/controls/Font.h"

namespace platform {
namespace {

// Characters outside these never start or end an emoji of the RGI set: non-BMP characters
// (surrogates), the symbol blocks from U+2000 to U+2BFF, and U+FE0F, which the rest (©, 〰, ㊗,
// keycaps) need to be pictures.
bool mayHoldEmoji(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.isSurrogate() || (u >= 0x2000 && u <= 0x2bff) || u == 0xfe0f) return true;
    }
    return false;
}

}  // namespace

bool isEmojiPresentation(QStringView grapheme) {
    if (grapheme.isEmpty()) return false;
    return u_stringHasBinaryProperty(reinterpret_cast<const UChar*>(grapheme.utf16()),
                                     int32_t(grapheme.size()), UCHAR_RGI_EMOJI);
}

QList<QTextLayout::FormatRange> emojiFormats(const QString& text) {
    QList<QTextLayout::FormatRange> ranges;
    if (!mayHoldEmoji(text)) return ranges;
    QTextCharFormat picture;
    picture.setFontFamilies(QStringList{emojiFontFamily()});
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (isEmojiPresentation(QStringView(text).mid(start, end - start))) {
            // Emoji next to each other make one range, shaped as one run of the emoji font.
            if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == start)
                ranges.last().length += int(end - start);
            else
                ranges.append({int(start), int(end - start), picture});
        }
        start = end;
    }
    return ranges;
}

QString emojiPresentationOf(const QString& emoji) {
    if (isEmojiPresentation(emoji)) return emoji;
    const QString asPicture = emoji + QChar(0xfe0f);
    return isEmojiPresentation(asPicture) ? asPicture : emoji;
}

}  // namespace platform
