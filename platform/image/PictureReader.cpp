#include "platform/image/PictureReader.h"

#include <QBuffer>
#include <QFile>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace platform::picture {
namespace {

QSize prepare(QImageReader& reader);

bool turnedQuarter(const QImageReader& reader) {
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

bool hasPalette(QImage::Format format) {
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
           format == QImage::Format_Indexed8;
}

// A palette picture's full-colour copy takes four bytes a pixel: past the allocation limit, the
// picture is first brought down by nearest pixels (which keeps its palette) to a size it allows.
QImage inFullColour(QImage image, QSize shown) {
    const qint64 budget = qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
    const qint64 pixels = qint64(image.width()) * image.height();
    if (budget > 0 && pixels > budget) {
        const qreal factor = std::sqrt(qreal(budget) / qreal(pixels));
        const QSize within(std::max(shown.width(), int(image.width() * factor)),
                           std::max(shown.height(), int(image.height() * factor)));
        image = image.scaled(within, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// Where a rectangle of the picture as shown lies in the picture as stored (`stored` its size).
// The reader mirrors, flips, then turns a quarter clockwise, in that order, as the
// transformation's flags say (a turn of three quarters is all three).
QRect storedRect(const QRect& shownRect, QSize stored, QImageIOHandler::Transformations turn) {
    const qreal w = stored.width(), h = stored.height();
    QTransform toShown;
    if (turn.testFlag(QImageIOHandler::TransformationMirror))
        toShown *= QTransform(-1, 0, 0, 1, w, 0);
    if (turn.testFlag(QImageIOHandler::TransformationFlip))
        toShown *= QTransform(1, 0, 0, -1, 0, h);
    if (turn.testFlag(QImageIOHandler::TransformationRotate90))
        toShown *= QTransform(0, 1, -1, 0, h, 0);
    return toShown.inverted().mapRect(QRectF(shownRect)).toAlignedRect();
}

const char* const kSignatures[][2] = {
    {"jpeg", "\xff\xd8\xff"},
    {"png", "\x89PNG\r\n\x1a\n"},
    {"gif", "GIF87a"},
    {"gif", "GIF89a"},
};

// A reader for the bytes that asks the named format's reader and no other; Qt's choice when no
// format is named.
struct Reading {
    QBuffer buffer;
    QImageReader reader;
    QSize shown;
    Reading(const QByteArray& bytes, const QByteArray& format) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (!format.isEmpty()) {
            reader.setAutoDetectImageFormat(false);
            reader.setFormat(format);
        }
        reader.setDevice(&buffer);
        shown = prepare(reader);
    }
};
// JPEG scales by a half, a quarter or an eighth while it decodes, and Qt's reader does so for a
// clip only when the clip's sides and corner are multiples of the fraction: the part is decoded
// within the 8-pixel aligned rectangle around it, scaled so that the part comes out at `shown`
// (`stored`, `part` and `shown` in the stored picture's coordinates).
QImage readAligned(QImageReader& reader, QSize stored, const QRect& part, QSize shown) {
    constexpr int kBlock = 8;
    const auto down = [](int v) { return v / kBlock * kBlock; };
    const auto up = [](int v) { return (v + kBlock - 1) / kBlock * kBlock; };
    const QRect aligned = QRect(QPoint(down(part.left()), down(part.top())),
                                QPoint(up(part.right() + 1) - 1, up(part.bottom() + 1) - 1))
                              .intersected(QRect(QPoint(), stored));
    const qreal sx = qreal(shown.width()) / part.width();
    const qreal sy = qreal(shown.height()) / part.height();
    const QSize scaled(std::max(shown.width(), qRound(aligned.width() * sx)),
                       std::max(shown.height(), qRound(aligned.height() * sy)));
    const QPoint at(
        std::clamp(qRound((part.x() - aligned.x()) * sx), 0, scaled.width() - shown.width()),
        std::clamp(qRound((part.y() - aligned.y()) * sy), 0, scaled.height() - shown.height()));
    reader.setClipRect(aligned);
    reader.setScaledSize(scaled);
    reader.setScaledClipRect(QRect(at, shown));
    return reader.read();
}
// Has the reader turn the picture as recorded and sets the allocation limit; returns its size as
// shown (invalid when the reader cannot tell).
QSize prepare(QImageReader& reader) {
    static const bool limited = [] {
        QImageReader::setAllocationLimit(kAllocationLimitMB);
        return true;
    }();
    Q_UNUSED(limited);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    return stored.isValid() && turnedQuarter(reader) ? stored.transposed() : stored;
}

// Decodes a prepared reader's picture at `shown` (a size as shown), whole when `shown` is empty.
QImage read(QImageReader& reader, QSize shown) {
    if (shown.isEmpty()) return reader.read();
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && !hasPalette(reader.imageFormat())) {
        reader.setScaledSize(turnedQuarter(reader) ? shown.transposed() : shown);
        return reader.read();
    }
    QImage whole = reader.read();  // turned already
    if (whole.isNull()) return whole;
    if (hasPalette(whole.format())) whole = inFullColour(std::move(whole), shown);
    return whole.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Decodes the part `region` (as shown) of a prepared reader's picture at `shown`, or at the
// part's own size; null when the part lies outside the picture.
QImage readRegion(QImageReader& reader, const QRect& region, QSize shown) {
    const QSize stored = reader.size();
    if (stored.isEmpty()) return {};
    const bool quarter = turnedQuarter(reader);
    const QRect part = region.intersected(QRect(QPoint(), quarter ? stored.transposed() : stored));
    if (part.isEmpty()) return {};
    if (shown.isEmpty()) shown = part.size();
    if (reader.supportsOption(QImageIOHandler::ClipRect) &&
        reader.supportsOption(QImageIOHandler::ScaledSize) && !hasPalette(reader.imageFormat())) {
        return readAligned(reader, stored, storedRect(part, stored, reader.transformation()),
                           quarter ? shown.transposed() : shown);
    }
    QImage whole = reader.read();  // turned already
    if (whole.isNull()) return whole;
    QImage cut = whole.copy(part);
    whole = QImage();
    if (hasPalette(cut.format())) cut = inFullColour(std::move(cut), shown);
    return cut.size() == shown ? cut
                               : cut.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The memory decodings hold at once, shared by every thread that decodes (kDecodingBudgetBytes).
class DecodingBudget {
public:
    // Takes `bytes` of the budget, or all of it when they are more, once that much is free.
    qint64 take(qint64 bytes) {
        bytes = std::min(bytes, kDecodingBudgetBytes);
        if (bytes <= 0) return 0;
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return free_ >= bytes; });
        free_ -= bytes;
        return bytes;
    }
    void giveBack(qint64 bytes) {
        if (bytes <= 0) return;
        {
            const std::lock_guard lock(mutex_);
            free_ += bytes;
        }
        freed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    qint64 free_ = kDecodingBudgetBytes;
};

DecodingBudget& decodingBudget() {
    // Never destroyed: a decoding may still run while the process ends.
    static auto* const budget = new DecodingBudget();
    return *budget;
}

// A decoding's share of the budget, held while it lives.
class HeldMemory {
public:
    explicit HeldMemory(qint64 bytes) : bytes_(decodingBudget().take(bytes)) {}
    ~HeldMemory() { decodingBudget().giveBack(bytes_); }
    HeldMemory(const HeldMemory&) = delete;
    HeldMemory& operator=(const HeldMemory&) = delete;

private:
    qint64 bytes_;
};

// Whether Qt's name for a format is one of those known by their first bytes.
bool isSignedFormat(const QByteArray& name) {
    for (const auto& [format, signature] : kSignatures)
        if (name == format) return true;
    return false;
}

}  // namespace

QByteArray networkFormat(const QByteArray& bytes) {
    for (const auto& [format, signature] : kSignatures)
        if (bytes.startsWith(signature)) return format;
    return {};
}

// Measured before Qt's reader sees the bytes: a PNG's reader inflates its text chunks while it
// reads the header.
Picture::Picture(QByteArray bytes, Source source)
    : bytes_(std::move(bytes)), format_(networkFormat(bytes_)), readLength_(bytes_.size()) {
    const Limits& limits = source == Source::Album ? kAlbumLimits : kNetworkLimits;
    if (format_.isEmpty()) {
        if (source == Source::Network || bytes_.isEmpty()) return;
        const Reading reading(bytes_, {});
        // A JPEG, PNG or GIF file always starts with its signature: one that Qt takes for such a
        // picture without it would pass by that format's measure.
        if (isSignedFormat(reading.reader.format())) return;
        format_ = reading.reader.format();
        if (!withinPixelLimits(reading.shown, format_, limits)) return;
        size_ = reading.shown;
        heldBytes_ = qint64(size_.width()) * size_.height() * 4;
        return;
    }
    const Cost cost = measure(bytes_, format_, limits);
    if (!cost.within) return;
    readLength_ = cost.readLength;
    heldBytes_ = cost.heldBytes;
    const Reading reading(readable(), format_);
    if (!withinPixelLimits(reading.shown, format_, limits)) return;
    size_ = reading.shown;
}

QByteArray Picture::readable() const {
    // The bytes stay as they are (the picture keeps them): the reader sees their first part.
    return readLength_ < bytes_.size() ? QByteArray::fromRawData(bytes_.constData(), readLength_)
                                       : bytes_;
}

Picture Picture::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Picture(QByteArray(), Source::Album);
    return Picture(file.readAll(), Source::Album);
}

QImage Picture::read(QSize shown, const QRect& region) const {
    if (!isAccepted()) return {};
    const HeldMemory held(heldBytes_);
    Reading reading(readable(), format_);
    return region.isNull() ? picture::read(reading.reader, shown)
                           : picture::readRegion(reading.reader, region, shown);
}

QSize headerSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = file.read(64);
    const QByteArray format = networkFormat(head);
    if (format == "png" || format == "gif") return storedHeaderSize(head);
    file.seek(0);
    QImageReader reader(&file, format);
    return prepare(reader);
}

}  // namespace platform::picture
