#pragma once

// Reading a picture as it is meant to be seen. A camera stores a portrait photo on its side with
// a note to turn it (its EXIF orientation), and the phone shows it turned; Qt's reader measures
// and scales the picture as stored, and turns it only after. The sizes here are the shown ones.

#include <QImageReader>
#include <QSize>

namespace platform::picture {

// Has the reader turn the picture as recorded; returns its size as shown (invalid when the
// reader cannot tell).
QSize prepare(QImageReader& reader);

// Asks a prepared reader to decode at `shown`, a size as shown.
void setScaledSize(QImageReader& reader, QSize shown);

}  // namespace platform::picture
