#pragma once

// Reading a picture as it is meant to be seen. A camera stores a portrait photo on its side with
// a note to turn it (its EXIF orientation), and the phone shows it turned; Qt's reader measures
// and scales the picture as stored, and turns it only after. The sizes here are the shown ones.

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QSize>

namespace platform::picture {

// What one decoding may take: the reader's allocation limit (for every reader of the process,
// set by prepare; Qt's own default, kept whatever Qt's version says). That is a 32-megapixel
// picture in full; a larger photo still shows at the sizes it is shown at, since a JPEG decodes
// at a fraction of its size at once.
constexpr int kAllocationLimitMB = 128;

// Has the reader turn the picture as recorded and sets the allocation limit; returns its size as
// shown (invalid when the reader cannot tell).
QSize prepare(QImageReader& reader);

// Decodes a prepared reader's picture at `shown`, a size as shown; the full picture when `shown`
// is empty. A reader that cannot decode at a smaller size itself, or a picture with a palette
// (Qt scales one by smoothing it in full colour and taking the result back to a palette of its
// own: a two-colour picture comes back in black and white), is decoded whole and scaled in full
// colour.
QImage read(QImageReader& reader, QSize shown = {});

// Decodes the part `region` of a prepared reader's picture (a rectangle of the picture as shown,
// in its pixels; cut to the picture) at `shown` pixels, or at the part's own size when `shown` is
// empty. The reader is given the part where the picture stores it (a photo stored on its side is
// turned only after decoding), so a JPEG decodes that part alone, scaled while it decodes. A
// reader that cannot cut a part, or a picture with a palette, is decoded whole, and the part is
// cut from it and scaled in full colour. A null picture when the part lies outside the picture.
QImage readRegion(QImageReader& reader, const QRect& region, QSize shown = {});

// Pictures from the network (photos, avatars, slides, link icons) are read only as the photo
// formats the service serves, JPEG, PNG and GIF, recognised by their first bytes, whatever their
// name or type says: no other image plugin (SVG, compressed SVG, ICO...) is ever asked.
//
// A picture costs what it shows, not what its header claims: before anything is decoded, its
// header (and, for a JPEG, its markers; for a PNG, what its compressed chunks inflate to) is
// measured, and the picture is refused when decoding it would take more than these:
//
// - Pixels: kMaxPixels, a 108-megapixel phone photo (12032 x 9024), the largest sensor photos are;
//   real photos are at most about 50. A JPEG decodes scaled for its size on screen, so this is
//   all its pixels cost (a baseline JPEG at the ceiling takes tens of milliseconds for a cell).
constexpr qint64 kMaxPixels = qint64(12032) * 9024;
// - A JPEG held whole as coefficients before any pixel comes out (progressive, or its colours in
//   scans of their own), at 2 bytes a sample of each colour: kMaxCoefficientBytes, whatever size
//   it is shown at (a 12-megapixel progressive photo takes about 36 MB, 21 megapixels 64 MB), and
//   at most kMaxScans scans (encoders write about ten; each is a pass over all of it).
constexpr qint64 kMaxCoefficientBytes = qint64(64) * 1024 * 1024;
constexpr int kMaxScans = 64;
// - Any other picture (PNG, GIF, the album's other formats) is decoded whole before it is scaled:
//   kMaxWholeBytes of pixels, at 4 bytes a pixel or the format's own when more (16 megapixels,
//   a 5K screenshot; a 16-bit PNG half as many), about half a second of a worker.
constexpr qint64 kMaxWholeBytes = qint64(64) * 1024 * 1024;
// - A PNG whose compressed chunks inflate to more than its pixels need by over kMaxPngExtraBytes
//   (its text and colour profile): data past the picture is inflated too, a few megabytes as a
//   file can hide gigabytes.
constexpr qint64 kMaxPngExtraBytes = qint64(8) * 1024 * 1024;

// Whether a picture of `stored` pixels (as stored), in `format` ("jpeg", "png", "gif" or another
// that Qt reads), is within the pixel ceilings above; its header's size alone.
bool withinPixelLimits(QSize stored, const QByteArray& format);

// "jpeg", "png" or "gif" by the bytes' signature; empty for anything else.
QByteArray networkFormat(const QByteArray& bytes);

// A picture's bytes as they came from the network.
class NetworkPicture {
public:
    explicit NetworkPicture(QByteArray bytes);
    // "jpeg", "png" or "gif"; empty when refused by its signature.
    QByteArray format() const { return format_; }
    const QByteArray& bytes() const { return bytes_; }
    // The size as shown, from the header; invalid when the picture is refused (no accepted
    // format, a header the reader cannot read, past any of the limits above).
    QSize size() const { return size_; }
    bool isAccepted() const { return size_.isValid(); }
    // Decodes it (the bytes are inflated here and only here) at `shown`, a size as shown, or
    // whole when `shown` is empty; a null picture when it is refused or does not decode.
    QImage read(QSize shown = {}) const;
    // Decodes the part `region` of it (in pixels of the picture as shown) at `shown`, as
    // picture::readRegion does; a null picture when it is refused or does not decode.
    QImage readRegion(const QRect& region, QSize shown = {}) const;

private:
    QByteArray bytes_;
    QByteArray format_;
    QSize size_;
};

}  // namespace platform::picture
