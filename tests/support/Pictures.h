#pragma once

// Pictures for the photo tests: ones the image reader refuses, made here without holding their
// pixels in memory, and a camera photo stored on its side.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace zt::test {

// A PNG of width x height pixels of one colour, written from a picture of that format.
QByteArray solidPng(int width, int height, QColor color,
                    QImage::Format format = QImage::Format_ARGB32);
// A valid PNG of width x height black pixels, 8-bit grey or RGB. Its rows are all zero bytes, so
// its image data is written as one zero followed by copies of it (a few bits per 258 bytes).
QByteArray blackPng(quint32 width, quint32 height, bool grey);
// A valid coloured 300 x 200 PNG with its second half cut off.
QByteArray cutShortPng();
// Writes the two into `dir`: "huge.png" (20000 x 20000 grey: over the reader's allocation limit
// however it is read) and "cut.png".
void writeUnreadablePictures(const QString& dir);

// Whether `picture` holds pixels that no blend of `paper` and `ink` makes (a few, past the
// edges' smoothing): something drawn in colours of its own, as a colour emoji is, rather than text
// in that ink.
bool hasColourBeyondInk(const QImage& picture, QColor paper, QColor ink);

// A camera's JPEG of a portrait photo stored on its side: `width` x `height` stored pixels, the
// left half red and the right half blue, with the EXIF note to turn it a quarter clockwise
// (orientation 6). Shown, it is `height` x `width`, red above and blue below.
QByteArray jpegStoredOnItsSide(int width, int height);

}  // namespace zt::test
