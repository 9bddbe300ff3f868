#pragma once

// Pictures for the photo tests: ones the image reader refuses, made here without holding their
// pixels in memory, a camera photo stored on its side, and the kinds of pictures Qt does not
// write itself, written here byte by byte.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace zt::test {

// The picture as Qt's writer writes it in `format` ("PNG", "JPEG", "ICO", "BMP"...): a JPEG at
// quality 90, progressive when asked.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false);
// A picture of width x height pixels of one colour so written.
QByteArray solidPicture(int width, int height, QColor color, const char* format);
// A PNG of width x height pixels of one colour, written from a picture of that format.
QByteArray solidPng(int width, int height, QColor color,
                    QImage::Format format = QImage::Format_ARGB32);
// A valid PNG of width x height black pixels, 8-bit grey or RGB. Its rows are all zero bytes, so
// its image data is written as one zero followed by copies of it (a few bits per 258 bytes).
QByteArray blackPng(quint32 width, quint32 height, bool grey);
// A valid PNG of width x height black pixels at one bit a pixel (grey): an eighth of a byte each,
// a few bits per 258 bytes as a file.
QByteArray blackBitmapPng(quint32 width, quint32 height);
// A valid 1 x 1 grey PNG whose image data goes on past the picture, inflating to `inflated`
// bytes of zeros.
QByteArray pngWithDataPastThePicture(quint64 inflated);
// A valid 1 x 1 grey PNG with `texts` compressed text chunks ("zTXt"), each inflating to
// `inflatedEach` bytes of zeros.
QByteArray pngWithCompressedTexts(int texts, quint64 inflatedEach);
// A PNG whose header claims `width` x `height` (8-bit grey), its image data `inflated` bytes of
// zeros: past the format's limit of 2^31 - 1 a side, or whose product overflows.
QByteArray pngClaiming(quint32 width, quint32 height, quint64 inflated);
// A GIF of width x height (four colours) whose frame's LZW codes go on for `codeBytes` bytes,
// drawing ever longer strings and then the longest (4,096 pixels a code) over and over: what they
// draw runs far past the frame and the screen, with no end code.
QByteArray gifRunningPastItsFrame(int width, int height, int codeBytes);
// The GIF with its logical screen made `screen` (its frame may then lie outside it).
QByteArray gifWithScreen(QByteArray gif, QSize screen);
// The GIF (of one frame) followed by a second frame like gifRunningPastItsFrame's.
QByteArray gifWithFrameRunningOnAfter(const QByteArray& gif, int codeBytes);
// A valid coloured 300 x 200 PNG with its second half cut off.
QByteArray cutShortPng();
// Writes the two into `dir`: "huge.png" (20000 x 20000 grey: over the reader's allocation limit
// however it is read) and "cut.png".
void writeUnreadablePictures(const QString& dir);

// A PNG written sample by sample, for the kinds Qt does not write (2- and 4-bit palettes, grey
// with alpha): `sample(x, y, channel)` for each channel of the colour type (0 grey, 2 RGB,
// 3 palette index, 4 grey and alpha, 6 RGBA) at `bitDepth` bits; `palette` for type 3 (its
// alpha goes into a tRNS chunk).
QByteArray handMadePng(int width, int height, int bitDepth, int colourType,
                       const std::function<int(int x, int y, int channel)>& sample,
                       const QList<QRgb>& palette = {});
// A GIF of palette indices (at most 256 colours), which Qt does not write.
QByteArray handMadeGif(int width, int height, const QList<QRgb>& palette,
                       const std::function<int(int x, int y)>& index);
// A CMYK JPEG as image tools write one (an Adobe marker, the ink values stored inverted), which
// Qt does not write: `ink(x, y)` gives C, M, Y and K (0-255) of each 8 x 8 block, which is of one
// colour; width and height are multiples of 8.
QByteArray cmykJpeg(int width, int height,
                    const std::function<std::array<int, 4>(int x, int y)>& ink);
// A gzip-compressed SVG (an ".svgz") of a small red square, padded with spaces so that it
// inflates to `inflated` bytes: a few bits per 258 of them as a file.
QByteArray svgzInflatingTo(qint64 inflated);
// Whether `picture` holds pixels that no blend of `paper` and `ink` makes (a few, past the
// edges' smoothing): something drawn in colours of its own, as a colour emoji is, rather than text
// in that ink.
bool hasColourBeyondInk(const QImage& picture, QColor paper, QColor ink);

// A camera's JPEG of a portrait photo stored on its side: `width` x `height` stored pixels, the
// left half red and the right half blue, with the EXIF note to turn it a quarter clockwise
// (orientation 6). Shown, it is `height` x `width`, red above and blue below.
QByteArray jpegStoredOnItsSide(int width, int height);
// A camera's JPEG of `stored` (quality 95) with the EXIF note of how to show it: `orientation`
// 1 to 8 (6: turn it a quarter clockwise, 8: a quarter the other way, 3: half a turn, 2 and 4:
// mirror it, flip it, 5 and 7: both and a quarter turn).
QByteArray jpegWithOrientation(const QImage& stored, int orientation);
// The JPEG with that EXIF note added right after its start marker.
QByteArray withOrientation(const QByteArray& jpeg, int orientation);

// A 64 x 64 JPEG of one colour (4:2:0, baseline or progressive, as Qt writes it) whose frame
// header claims `size`: what its header costs, without the bytes of so many pixels.
QByteArray jpegClaiming(QSize size, bool progressive);
// A 64 x 64 progressive JPEG of one colour with its last scan repeated until it has `scans`.
QByteArray progressiveJpegWithScans(int scans);
// A photo's JPEG as a phone writes it (quality 85, 4:2:0, baseline or progressive) of `size`
// pixels of gradients under a fine pattern, written row by row: the whole picture never exists.
QByteArray streamedPhoto(QSize size, bool progressive);

// Both picture threads (dispatch::decoding) held from its making until release(), or its end:
// what they are given meanwhile waits. Made once the threads have done what they were given
// before.
class HeldPictureThreads {
public:
    HeldPictureThreads();
    ~HeldPictureThreads();
    HeldPictureThreads(const HeldPictureThreads&) = delete;
    HeldPictureThreads& operator=(const HeldPictureThreads&) = delete;
    void release();

private:
    struct Gate;
    std::shared_ptr<Gate> gate_;
    bool released_ = false;
};

}  // namespace zt::test
