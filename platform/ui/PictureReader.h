#pragma once

// Reading a picture as it is meant to be seen. A camera stores a portrait photo on its side with
// a note to turn it (its EXIF orientation), and the phone shows it turned; Qt's reader measures
// and scales the picture as stored, and turns it only after. The sizes here are the shown ones.

#include <QImage>
#include <QImageReader>
#include <QSize>

namespace platform::picture {

// Has the reader turn the picture as recorded; returns its size as shown (invalid when the
// reader cannot tell).
QSize prepare(QImageReader& reader);

// Decodes a prepared reader's picture at `shown`, a size as shown; the full picture when `shown`
// is empty. A reader that cannot decode at a smaller size itself, or a picture with a palette
// (Qt scales one by smoothing it in full colour and taking the result back to a palette of its
// own: a two-colour picture comes back in black and white), is decoded whole and scaled in full
// colour.
QImage read(QImageReader& reader, QSize shown = {});

}  // namespace platform::picture
