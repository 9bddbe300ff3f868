// What a picture may cost to decode, measured from its header before any decoding: hostile
// pictures (a few kilobytes or megabytes claiming hundreds of megapixels, gigabytes of inflated
// data, or a progressive JPEG held whole) are refused wherever pictures are read, and the photos
// phones and cameras really write still show.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/image/Asset.h"
#include "platform/image/PictureCost.h"
#include "platform/image/PictureReader.h"
#include "tests/support/Pictures.h"

using namespace platform;

namespace {

// The phone's logical screen, which full-screen pictures fit in.
constexpr QSize kScreen(375, 667);

struct Case {
    const char* what;
    QByteArray bytes;
};

// Writes the picture into `dir` as an album photo.
Asset inAlbum(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return Asset(file.fileName());
}

}  // namespace

TEST(PictureLimits, APictureThatCostsMoreThanItShowsIsRefusedFromItsHeaderWhereverItIsRead) {
    const QList<Case> cases = {
        // Held whole as coefficients: 805 MB, for a 240 x 240 cell.
        {"a progressive JPEG of 16384 x 16384", zt::test::jpegClaiming({16384, 16384}, true)},
        {"a baseline JPEG of 12100 x 9100, past the pixel ceiling",
         zt::test::jpegClaiming({12100, 9100}, false)},
        {"a progressive JPEG of 12000 x 9000: 324 MB of coefficients, past the album's budget",
         zt::test::jpegClaiming({12000, 9000}, true)},
        {"a progressive JPEG of a scan past the most",
         zt::test::progressiveJpegWithScans(picture::kMaxScans + 1)},
        {"a PNG of 16384 x 16384 zero bits", zt::test::blackBitmapPng(16384, 16384)},
        {"a PNG of 20000 x 20000 zero bits", zt::test::blackBitmapPng(20000, 20000)},
        {"an RGB PNG of 6000 x 6000 zeros, decoded whole: 144 MB",
         zt::test::blackPng(6000, 6000, false)},
        {"a 1 x 1 PNG whose data inflates to 300 MB",
         zt::test::pngWithDataPastThePicture(300'000'000)},
        {"a 1 x 1 PNG with 40 texts of 8 MB each", zt::test::pngWithCompressedTexts(40, 8'000'000)},
    };
    QTemporaryDir album;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        const picture::Picture picture(c.bytes);
        EXPECT_FALSE(picture.isAccepted());
        EXPECT_FALSE(picture.size().isValid());
        EXPECT_TRUE(picture.read(QSize(240, 240)).isNull());
        EXPECT_TRUE(picture.read({}, QRect(0, 0, 64, 64)).isNull());
        const Asset asset = inAlbum(
            album, c.bytes,
            QStringLiteral("%1.%2").arg(++n).arg(picture.format() == "png" ? "png" : "jpg"));
        EXPECT_TRUE(asset.fullScreenImage(kScreen).isNull());
        EXPECT_TRUE(asset.originalImage(kScreen).isNull());
        EXPECT_TRUE(asset.aspectRatioThumbnailPicture().isNull());
    }
    // Past the network's budgets, within the album's: the student's own photo is read.
    const QList<Case> albumOnly = {
        {"a progressive JPEG of 6000 x 6000: 104 MB of coefficients",
         zt::test::jpegClaiming({6000, 6000}, true)},
        {"an RGB PNG of 5790 x 5790 zeros, decoded whole: 128 MB",
         zt::test::blackPng(5790, 5790, false)},
    };
    for (const Case& c : albumOnly) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(picture::Picture(c.bytes).isAccepted());
        EXPECT_TRUE(picture::Picture(c.bytes, picture::Source::Album).isAccepted());
    }
}

// The work a reader would do past a picture's header, counted while it is measured: the pixels a
// GIF's codes draw, what a PNG's chunks inflate to. A picture that asks more than its pixels need
// is refused once the count passes that bound, not after all it asks.
TEST(PictureLimits, AGifOrPngAskingMoreWorkThanItShowsIsRefusedWithinABoundOfWork) {
    const qint64 frame = 100 * 100;
    // The measuring stops within a code (a GIF) or a scratch buffer (a PNG) past the bound.
    const qint64 pastGifBound = frame + picture::kMaxGifOverrunPixels + 4096;
    const qint64 pastPngBound = 2 + picture::kMaxPngExtraBytes + 64 * 1024;
    struct Hostile {
        const char* what;
        QByteArray bytes;
        qint64 mostWork;
    };
    const QList<Hostile> cases = {
        {"a 100 x 100 GIF whose codes run on for a megabyte (billions of pixels)",
         zt::test::gifRunningPastItsFrame(100, 100, 1'000'000), pastGifBound},
        {"a GIF whose frame lies outside its logical screen",
         zt::test::gifWithScreen(zt::test::gifRunningPastItsFrame(100, 100, 2'000), {50, 100}), 0},
        {"a PNG of 4294967295 x 4294967295, whose product overflows",
         zt::test::pngClaiming(0xffffffffu, 0xffffffffu, 100'000'000), 0},
        {"a PNG of 2147483648 x 1, past the format's limit",
         zt::test::pngClaiming(0x80000000u, 1, 100'000'000), 0},
        {"a 1 x 1 PNG of 100 texts of 8 MB (the album's text-chunk photo)",
         zt::test::pngWithCompressedTexts(100, 8'000'000), pastPngBound},
        {"a 1 x 1 PNG whose data inflates to 1 GB",
         zt::test::pngWithDataPastThePicture(1'000'000'000), pastPngBound},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray format = picture::networkFormat(c.bytes);
        for (const picture::Limits& limits : {picture::kNetworkLimits, picture::kAlbumLimits}) {
            const picture::Cost cost = picture::measure(c.bytes, format, limits);
            EXPECT_FALSE(cost.within);
            EXPECT_LE(cost.work, c.mostWork);
        }
        EXPECT_FALSE(picture::Picture(c.bytes).isAccepted());
        EXPECT_FALSE(picture::Picture(c.bytes, picture::Source::Album).isAccepted());
    }

    // A GIF is read for its first frame alone: a second one that runs on is never given to the
    // reader, and the first shows.
    const QByteArray twoFrames = zt::test::gifWithFrameRunningOnAfter(
        zt::test::handMadeGif(100, 100, {qRgb(255, 0, 0), qRgb(0, 0, 255)},
                              [](int x, int) { return x < 50 ? 0 : 1; }),
        1'000'000);
    const picture::Cost cost = picture::measure(twoFrames, "gif", picture::kNetworkLimits);
    EXPECT_TRUE(cost.within);
    EXPECT_GE(cost.work, frame);
    EXPECT_LE(cost.work, frame + picture::kMaxGifOverrunPixels);
    EXPECT_LT(cost.readLength, twoFrames.size() / 100);
    const picture::Picture gif(twoFrames);
    ASSERT_TRUE(gif.isAccepted());
    const QImage shown = gif.read({50, 50});
    ASSERT_EQ(shown.size(), QSize(50, 50));
    EXPECT_EQ(shown.pixelColor(10, 25), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(40, 25), QColor(0, 0, 255));
}

// Whole photos as phones and cameras write them, and the largest headers within the limits.
TEST(PictureLimits, PhotosAsPhonesWriteThemStillShow) {
    // 48 megapixels stored on its side (as a phone held upright records it), and 12 progressive
    // (ten scans, 36 MB of coefficients).
    const QByteArray phone =
        zt::test::withOrientation(zt::test::streamedPhoto({8000, 6000}, false), 6);
    const QByteArray progressive = zt::test::streamedPhoto({4000, 3000}, true);
    struct Shown {
        const char* what;
        QByteArray bytes;
        QSize size;
    };
    const QList<Shown> photos = {
        {"a 48-megapixel baseline phone photo", phone, {6000, 8000}},
        {"a 12-megapixel progressive photo", progressive, {4000, 3000}},
        {"an RGBA screenshot of 3840 x 2160",
         zt::test::solidPng(3840, 2160, Qt::darkCyan),
         {3840, 2160}},
    };
    QTemporaryDir album;
    int n = 0;
    for (const Shown& p : photos) {
        SCOPED_TRACE(p.what);
        const picture::Picture picture(p.bytes);
        ASSERT_TRUE(picture.isAccepted());
        EXPECT_EQ(picture.size(), p.size);
        const QSize cell = p.size.scaled(240, 240, Qt::KeepAspectRatio);
        EXPECT_EQ(picture.read(cell).size(), cell);
        EXPECT_EQ(picture.read({}, QRect(QPoint(100, 200), QSize(300, 200))).size(),
                  QSize(300, 200));
        const Asset asset = inAlbum(
            album, p.bytes,
            QStringLiteral("%1.%2").arg(++n).arg(picture.format() == "png" ? "png" : "jpg"));
        EXPECT_EQ(asset.aspectRatioThumbnailPicture(150).size(),
                  p.size.scaled(150, 150, Qt::KeepAspectRatio));
        EXPECT_FALSE(asset.fullScreenImage(kScreen).isNull());
    }
    // The phone photo in the cell of a feed: the turned picture, its red (left to right as stored)
    // now growing downwards.
    const QImage cell = picture::Picture(phone).read({180, 240});
    EXPECT_LT(qRed(cell.pixel(90, 5)), 40);
    EXPECT_GT(qRed(cell.pixel(90, 234)), 215);

    const QList<Case> withinLimits = {
        {"a progressive JPEG of 4600 x 4600: 64 MB of coefficients",
         zt::test::jpegClaiming({4600, 4600}, true)},
        {"a baseline JPEG of 12032 x 9024", zt::test::jpegClaiming({12032, 9024}, false)},
        {"a progressive JPEG of the most scans",
         zt::test::progressiveJpegWithScans(picture::kMaxScans)},
        {"an RGB PNG of 4096 x 4096 zeros", zt::test::blackPng(4096, 4096, false)},
    };
    for (const Case& c : withinLimits) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(picture::Picture(c.bytes).isAccepted());
    }
}

// A bitmap is a photo of the album (a screenshot a desktop saved), never a picture from the
// network; in the album it is still held to the ceiling of a picture decoded whole.
TEST(PictureLimits, TheAlbumReadsOtherFormatsWithinTheirCeilingAndTheNetworkNone) {
    const QByteArray small = zt::test::solidPicture(40, 30, Qt::red, "BMP");
    EXPECT_FALSE(picture::Picture(small).isAccepted());
    const picture::Picture fromAlbum(small, picture::Source::Album);
    EXPECT_EQ(fromAlbum.format(), "bmp");
    EXPECT_EQ(fromAlbum.size(), QSize(40, 30));
    EXPECT_EQ(fromAlbum.read({20, 15}).size(), QSize(20, 15));
    EXPECT_EQ(fromAlbum.read({}, QRect(10, 10, 5, 5)).size(), QSize(5, 5));
    // A JPEG without the third byte of its signature, which Qt's guess still reads as a JPEG,
    // would pass by the JPEG's measure: the album refuses it.
    QByteArray unsignedJpeg = zt::test::solidPicture(40, 30, Qt::red, "JPG");
    unsignedJpeg.insert(2, '\0');
    EXPECT_FALSE(picture::Picture(unsignedJpeg, picture::Source::Album).isAccepted());

    // A header claiming 8000 x 8000 (256 MB decoded whole) over a few bytes of pixels.
    QByteArray huge = zt::test::solidPicture(4, 4, Qt::red, "BMP");
    const auto put32 = [&huge](int at, qint32 v) {
        for (int i = 0; i < 4; ++i) huge[at + i] = char((v >> (8 * i)) & 0xff);
    };
    put32(18, 8000);
    put32(22, 8000);
    QTemporaryDir album;
    const Asset asset = inAlbum(album, huge, QStringLiteral("huge.bmp"));
    EXPECT_EQ(asset.pixelSize(), QSize(8000, 8000));
    EXPECT_FALSE(picture::Picture::fromFile(asset.path()).isAccepted());
    EXPECT_TRUE(asset.fullScreenImage(kScreen).isNull());
    EXPECT_FALSE(
        inAlbum(album, small, QStringLiteral("small.bmp")).fullScreenImage(kScreen).isNull());
}
