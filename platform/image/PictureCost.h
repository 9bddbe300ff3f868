#pragma once

// What decoding a picture would cost, measured from its bytes before any reader sees them: its
// header, and for each format the work its reader would do past what the header says (a JPEG's
// scans, what a PNG's compressed chunks inflate to, what a GIF's LZW codes draw). A picture costs
// what it shows, not what its header claims, and no more than the limits below.

#include <QByteArray>
#include <QSize>

namespace platform::picture {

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
//   file can hide gigabytes. A PNG's width and height are at most kMaxPngSide each (the format's
//   own limit), checked before they are multiplied.
constexpr qint64 kMaxPngExtraBytes = qint64(8) * 1024 * 1024;
constexpr qint64 kMaxPngSide = 0x7fffffff;
// - A GIF is read for its first frame only, which lies inside its logical screen, and whose LZW
//   codes draw at most the frame's pixels and kMaxGifOverrunPixels more (one code's longest
//   string): the reader walks every code it is given, past the frame and the screen, and a
//   megabyte of codes can draw billions of pixels.
constexpr qint64 kMaxGifOverrunPixels = 4096;

// A photo the student picks from their own album is read one at a time, with larger budgets than
// a picture from the network: a 50-megapixel progressive JPEG at full colour resolution (300 MB
// of coefficients; a phone's 4:2:0 photo needs half), a 16-megapixel 16-bit PNG screenshot.
constexpr qint64 kMaxAlbumCoefficientBytes = qint64(50'000'000) * 3 * 2;
constexpr qint64 kMaxAlbumWholeBytes = qint64(128) * 1024 * 1024;

// The budgets a picture is measured against.
struct Limits {
    qint64 coefficientBytes;
    qint64 wholeBytes;
};
constexpr Limits kNetworkLimits{kMaxCoefficientBytes, kMaxWholeBytes};
constexpr Limits kAlbumLimits{kMaxAlbumCoefficientBytes, kMaxAlbumWholeBytes};

// What decoding a "jpeg", "png" or "gif" asks, from its bytes.
struct Cost {
    // Within the pixel ceiling and `limits`, and the work past the header within its bounds.
    bool within = false;
    // The memory the decoding holds besides the picture it hands back: a JPEG's coefficients
    // when it is held whole, a PNG's or GIF's pixels (decoded whole), nothing for a baseline JPEG
    // (scaled while it decodes).
    qint64 heldBytes = 0;
    // How many of the bytes the reader is given: a GIF's up to the end of its first frame, all of
    // the others.
    qint64 readLength = 0;
    // The units of work measured past the header (the inflated bytes of a PNG, the pixels a
    // GIF's codes draw, the scans of a JPEG held whole), up to where the measuring stopped.
    qint64 work = 0;
};
Cost measure(const QByteArray& bytes, const QByteArray& format, const Limits& limits);

// A picture's size as stored, from the first bytes of its file (`head`, at least 33 bytes): a
// PNG's IHDR, a GIF's logical screen; invalid for any other format or a header out of bounds.
QSize storedHeaderSize(const QByteArray& head);

// Whether a picture of `stored` pixels (as stored), in `format`, is within the pixel ceilings;
// its header's size alone.
bool withinPixelLimits(QSize stored, const QByteArray& format, const Limits& limits);

}  // namespace platform::picture
