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
// set before the first picture is measured; Qt's own default, kept whatever Qt's version says).
// That is a 32-megapixel picture in full; a larger photo still shows at the sizes it is shown at,
// since a JPEG decodes at a fraction of its size at once.
constexpr int kAllocationLimitMB = 128;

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

// Where a picture's bytes come from, which decides the formats read:
enum class Source {
    // Photos, avatars, slides, link icons: JPEG, PNG and GIF only, by their first bytes.
    Network,
    // A photo of the user's album: JPEG, PNG and GIF as from the network; any other format Qt
    // reads (BMP...) within the pixel ceilings of a picture decoded whole.
    Album,
};

// "jpeg", "png" or "gif" by the bytes' signature; empty for anything else.
QByteArray networkFormat(const QByteArray& bytes);

// A picture's bytes, measured once (its header, and what decoding it would cost) and read as
// often as asked.
class Picture {
public:
    explicit Picture(QByteArray bytes, Source source = Source::Network);
    // The album's photo file `path` (an empty, refused picture when it cannot be opened).
    static Picture fromFile(const QString& path);

    // "jpeg", "png", "gif", or the format Qt found for an album photo; empty when refused by its
    // signature.
    QByteArray format() const { return format_; }
    const QByteArray& bytes() const { return bytes_; }
    // The size as shown, from the header; invalid when the picture is refused (no accepted
    // format, a header the reader cannot read, past any of the limits above).
    QSize size() const { return size_; }
    bool isAccepted() const { return size_.isValid(); }

    // The one way to decode it (the bytes are inflated here and only here): the part `region`
    // (in pixels of the picture as shown, cut to the picture), or the whole picture when
    // `region` is null, at `shown` pixels, or at its own size when `shown` is empty. A null
    // picture when it is refused, does not decode, or `region` lies outside it.
    //
    // A JPEG is scaled, and a part of it cut, while it decodes (a photo stored on its side is
    // given the part where it stores it and turned after). A reader that cannot scale or cut
    // itself, or a picture with a palette (Qt scales one by smoothing it in full colour and
    // taking the result back to a palette of its own: a two-colour picture comes back in black
    // and white), is decoded whole, cut, and scaled in full colour.
    QImage read(QSize shown = {}, const QRect& region = {}) const;

private:
    QByteArray bytes_;
    QByteArray format_;
    QSize size_;
};

// The size as shown of the picture file `path`, from its header alone (no limit checked, nothing
// decoded): for listing an album's photos. Invalid when Qt cannot read the header.
QSize headerSize(const QString& path);

}  // namespace platform::picture
