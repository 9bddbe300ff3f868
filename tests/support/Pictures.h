#pragma once

// Pictures the image reader refuses, for the photo pickers' tests: made here, without holding
// their pixels in memory.

#include <QByteArray>
#include <QString>

namespace zt::test {

// A valid PNG of width x height black pixels, 8-bit grey or RGB. Its rows are all zero bytes, so
// its image data is written as one zero followed by copies of it (a few bits per 258 bytes).
QByteArray blackPng(quint32 width, quint32 height, bool grey);
// A valid coloured 300 x 200 PNG with its second half cut off.
QByteArray cutShortPng();
// Writes the two into `dir`: "huge.png" (20000 x 20000 grey: over the reader's allocation limit
// however it is read) and "cut.png".
void writeUnreadablePictures(const QString& dir);

}  // namespace zt::test
