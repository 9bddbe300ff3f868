#include "platform/ui/PictureReader.h"

#include <QBuffer>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace platform::picture {
namespace {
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

// A reader for the bytes that asks the named format's reader and no other.
struct Reading {
    QBuffer buffer;
    QImageReader reader;
    QSize shown;
    Reading(const QByteArray& bytes, const QByteArray& format) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setAutoDetectImageFormat(false);
        reader.setFormat(format);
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
}  // namespace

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

QByteArray networkFormat(const QByteArray& bytes) {
    for (const auto& [format, signature] : kSignatures)
        if (bytes.startsWith(signature)) return format;
    return {};
}

NetworkPicture::NetworkPicture(QByteArray bytes)
    : bytes_(std::move(bytes)), format_(networkFormat(bytes_)) {
    if (format_.isEmpty()) return;
    const Reading reading(bytes_, format_);
    const QSize shown = reading.shown;
    if (shown.isEmpty() || qint64(shown.width()) * shown.height() > kMaxPixels) return;
    size_ = shown;
}

QImage NetworkPicture::read(QSize shown) const {
    if (!isAccepted()) return {};
    Reading reading(bytes_, format_);
    return picture::read(reading.reader, shown);
}

QImage NetworkPicture::readRegion(const QRect& region, QSize shown) const {
    if (!isAccepted()) return {};
    Reading reading(bytes_, format_);
    return picture::readRegion(reading.reader, region, shown);
}

}  // namespace platform::picture
