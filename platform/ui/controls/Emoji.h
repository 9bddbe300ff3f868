#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QTextLayout>

namespace platform {

// Emoji drawn as a phone draws them. A character, a flag, a skin tone or a sequence that Unicode
// recommends as an emoji (its RGI set) is a picture, from the colour emoji font; anything else is
// text. Qt takes each character from the first font of the text's families that holds it, and
// the text font holds some emoji in outline (☝, ☁, ⚽): left to Qt they would show as text.

// Whether a grapheme (what a person sees as one character) is an emoji drawn as a picture: a
// character that is one by itself (😀, ⚽), one that asks for it (☝ followed by U+FE0F), a skin
// tone, a flag, a keycap or a sequence. A bare ☝ is text, as the standard has it.
bool isEmojiPresentation(QStringView grapheme);

// The emoji drawn as pictures in `text`, as format ranges that take them from the colour emoji
// font; none for a text without emoji (a quick look first: most texts have none).
QList<QTextLayout::FormatRange> emojiFormats(const QString& text);

// An emoji in the form a keyboard types it: with U+FE0F after it when it would be text without.
QString emojiPresentationOf(const QString& emoji);

}  // namespace platform
