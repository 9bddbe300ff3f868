#pragma once

// Reading a picture as it is meant to be seen. A camera stores a portrait photo on its side with
// a note to turn it (its EXIF orientation), and the phone shows it turned; Qt's reader measures
// and scales the picture as stored, and turns it only after. The sizes here are the shown ones.

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QSize>

#include "platform/image/PictureCost.h"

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
// header and the work its reader would do are measured (platform/image/PictureCost.h), and the
// picture is refused past the limits there. While it decodes, a picture holds its share of one
// budget of memory for the whole process (kDecodingBudgetBytes): what it needs besides the picture
// it hands back (a JPEG's coefficients when it is held whole, a PNG's or GIF's pixels when it is
// decoded whole). Pictures larger than the budget (the album's own photos) wait until it is all
// free and take it whole, so the costliest of them decode one at a time, whichever threads ask.
constexpr qint64 kDecodingBudgetBytes = kMaxCoefficientBytes;

// Where a picture's bytes come from, which decides the formats read:
enum class Source {
    // Photos, avatars, slides, link icons: JPEG, PNG and GIF only, by their first bytes.
    Network,
    // A photo of the user's album: JPEG, PNG and GIF as from the network; any other format Qt
    // reads (BMP...) within the pixel ceilings of a picture decoded whole; the album's budgets
    // (kAlbumLimits) in place of the network's.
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
    // What the reader is given: the bytes, up to the end of a GIF's first frame.
    QByteArray readable() const;

    QByteArray bytes_;
    QByteArray format_;
    QSize size_;
    qint64 readLength_ = 0;
    qint64 heldBytes_ = 0;
};

// The size as shown of the picture file `path`, from its header alone (no limit checked, nothing
// decoded, nothing inflated): for listing an album's photos. A PNG's comes from its header chunk,
// a GIF's from its logical screen, a JPEG's and the album's other formats' from Qt's reader of
// the header. Invalid when the header cannot be read.
QSize headerSize(const QString& path);

}  // namespace platform::picture
