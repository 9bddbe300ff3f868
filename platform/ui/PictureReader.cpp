#include "platform/ui/PictureReader.h"

#include <QBuffer>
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

}  // namespace platform::picture
