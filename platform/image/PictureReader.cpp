#include "platform/image/PictureReader.h"

#include <QBuffer>
#include <QFile>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// After <cstdio>: libjpeg's header names FILE without including it.
#include <jpeglib.h>
#include <zlib.h>

namespace platform::picture {
namespace {

QSize prepare(QImageReader& reader);

// Whether a picture of `stored` pixels (as stored), in `format`, is within the pixel ceilings;
// its header's size alone.
bool withinPixelLimits(QSize stored, const QByteArray& format) {
    if (stored.isEmpty()) return false;
    const qint64 pixels = qint64(stored.width()) * stored.height();
    return pixels <= kMaxPixels && (format == "jpeg" || pixels * 4 <= kMaxWholeBytes);
}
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

// --- What a JPEG costs -------------------------------------------------------------------------

// libjpeg ends a failed read by a jump back to where it was started.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}
void jpegSilent(j_common_ptr) {}

struct JpegHeader {
    // Held whole as coefficients: progressive, or its colours in scans of their own.
    bool multiScan = false;
    qint64 coefficientBytes = 0;
    // Where the first scan's data begins.
    qint64 firstScanData = 0;
};

// The header as libjpeg reads it, the same library Qt's JPEG reader decodes with; false when it
// cannot. Nothing here that has a destructor lives across the jump.
bool readJpegHeader(const QByteArray& bytes, JpegHeader* header) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegQuiet;
    errors.manager.output_message = jpegSilent;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // A header holds tables and little else.
    info.mem->max_memory_to_use = 4 * 1024 * 1024;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    header->multiScan = info.progressive_mode || info.comps_in_scan < info.num_components;
    // As the decoder allocates it: each colour's blocks rounded up to whole sampling units, one
    // 64-coefficient block (2 bytes each) apiece.
    qint64 blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& colour = info.comp_info[c];
        const qint64 across = (qint64(colour.width_in_blocks) + colour.h_samp_factor - 1) /
                              colour.h_samp_factor * colour.h_samp_factor;
        const qint64 down = (qint64(colour.height_in_blocks) + colour.v_samp_factor - 1) /
                            colour.v_samp_factor * colour.v_samp_factor;
        blocks += across * down;
    }
    header->coefficientBytes = blocks * qint64(sizeof(JBLOCK));
    header->firstScanData = bytes.size() - qint64(info.src->bytes_in_buffer);
    jpeg_destroy_decompress(&info);
    return true;
}

// The scans of a JPEG, counted by their markers from the first scan's data (`from`) on: a scan's
// data runs to the next marker that is neither a stuffed byte nor a restart; the segments between
// scans are stepped over by their length. Ends at the picture's end, or once past `most`.
int countScans(const QByteArray& bytes, qint64 from, int most) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    int scans = 1;
    qint64 at = from;
    while (at + 1 < size && scans <= most) {
        const void* mark = std::memchr(data + at, 0xFF, size_t(size - at));
        if (!mark) break;
        at = static_cast<const uchar*>(mark) - data;
        if (at + 1 >= size) break;
        const uchar code = data[at + 1];
        if (code == 0xFF) {  // a fill byte before a marker
            at += 1;
        } else if (code == 0x00 || (code >= 0xD0 && code <= 0xD7) || code == 0x01 ||
                   code == 0xD8) {  // a stuffed byte, a restart or a marker without a segment
            at += 2;
        } else if (code == 0xD9) {  // the end of the picture: anything after it is not decoded
            break;
        } else {
            if (code == 0xDA) ++scans;
            if (at + 3 >= size) break;
            at += 2 + ((qint64(data[at + 2]) << 8) | data[at + 3]);
        }
    }
    return scans;
}

bool jpegWithinLimits(const QByteArray& bytes) {
    JpegHeader header;
    if (!readJpegHeader(bytes, &header)) return false;
    if (!header.multiScan) return true;
    return header.coefficientBytes <= kMaxCoefficientBytes &&
           countScans(bytes, header.firstScanData, kMaxScans) <= kMaxScans;
}

// --- What a PNG costs --------------------------------------------------------------------------

quint32 bigEndian32(const uchar* at) {
    return quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | at[3];
}

// What a PNG's image data inflates to, from its header: every row (of every pass, when it is
// interlaced) with its filter byte.
qint64 pngImageBytes(qint64 width, qint64 height, int bitsPerPixel, bool interlaced) {
    const auto rows = [bitsPerPixel](qint64 across, qint64 down) -> qint64 {
        return across > 0 && down > 0 ? down * (1 + (across * bitsPerPixel + 7) / 8) : 0;
    };
    if (!interlaced) return rows(width, height);
    // The seven passes: first column and row, then the steps across and down.
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 total = 0;
    for (const auto& [x, y, dx, dy] : kPasses)
        total += rows((width - x + dx - 1) / dx, (height - y + dy - 1) / dy);
    return total;
}

// One zlib stream, inflated into a scratch buffer to measure what it comes to.
class Inflation {
public:
    Inflation() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~Inflation() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflation(const Inflation&) = delete;
    Inflation& operator=(const Inflation&) = delete;
    // Inflates the next `size` bytes of the stream, adding what comes out to `total`; stops at
    // the stream's end or error, or once `total` passes `most`.
    void feed(const uchar* in, qint64 size, qint64& total, qint64 most) {
        if (!ok_ || ended_) return;
        std::array<uchar, 32 * 1024> scratch;
        stream_.next_in = const_cast<uchar*>(in);
        stream_.avail_in = uInt(size);
        while (total <= most) {
            stream_.next_out = scratch.data();
            stream_.avail_out = uInt(scratch.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            total += qint64(scratch.size() - stream_.avail_out);
            if (result != Z_OK) {
                // The end, an error (the reader fails there too), or all input taken.
                ended_ = result != Z_BUF_ERROR;
                return;
            }
            if (stream_.avail_in == 0 && stream_.avail_out != 0) return;
        }
    }

private:
    z_stream stream_{};
    bool ok_ = false;
    bool ended_ = false;
};

bool pngWithinLimits(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    // The signature, then the header chunk: width, height, bit depth, colour type, compression,
    // filter, interlace.
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    const qint64 width = bigEndian32(data + 16), height = bigEndian32(data + 20);
    const int depth = data[24], colourType = data[25];
    const bool interlaced = data[28] != 0;
    int channels = 0;
    switch (colourType) {
        case 0:
        case 3:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            return false;
    }
    const qint64 pixels = width * height;
    if (width == 0 || height == 0 || pixels > kMaxPixels) return false;
    if (pixels * (depth > 8 ? 8 : 4) > kMaxWholeBytes) return false;
    // Everything its compressed chunks inflate to: the image data, which the reader inflates to
    // its end however far past the picture that is, and each compressed text and colour profile.
    const qint64 most =
        pngImageBytes(width, height, channels * depth, interlaced) + kMaxPngExtraBytes;
    qint64 inflated = 0;
    Inflation image;
    for (qint64 at = 8; at + 8 <= size && inflated <= most;) {
        const qint64 length = std::min<qint64>(bigEndian32(data + at), size - at - 8);
        const uchar* type = data + at + 4;
        const uchar* body = data + at + 8;
        const auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if (is("IEND")) break;
        if (is("IDAT")) {
            image.feed(body, length, inflated, most);
        } else if (is("zTXt") || is("iTXt") || is("iCCP")) {
            // A keyword, then (iTXt) whether it is compressed, the method, and (iTXt) a language
            // and a translated keyword before the compressed text.
            const uchar* end = body + length;
            const uchar* at0 = static_cast<const uchar*>(std::memchr(body, 0, size_t(length)));
            if (at0) {
                const uchar* text = at0 + 2;
                bool compressed = true;
                if (is("iTXt")) {
                    compressed = at0 + 1 < end && at0[1] == 1;
                    text = at0 + 3;
                    for (int names = 0; names < 2 && text < end; ++names) {
                        const void* next = std::memchr(text, 0, size_t(end - text));
                        text = next ? static_cast<const uchar*>(next) + 1 : end;
                    }
                }
                if (compressed && text < end) Inflation().feed(text, end - text, inflated, most);
            }
        }
        at += 8 + length + 4;  // the chunk's length and type, its data, its check sum
    }
    return inflated <= most;
}

bool withinDecodingLimits(const QByteArray& bytes, const QByteArray& format) {
    if (format == "jpeg") return jpegWithinLimits(bytes);
    if (format == "png") return pngWithinLimits(bytes);
    return true;
}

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

}  // namespace

QByteArray networkFormat(const QByteArray& bytes) {
    for (const auto& [format, signature] : kSignatures)
        if (bytes.startsWith(signature)) return format;
    return {};
}

// Measured before Qt's reader sees the bytes: a PNG's reader inflates its text chunks while it
// reads the header.
Picture::Picture(QByteArray bytes, Source source)
    : bytes_(std::move(bytes)), format_(networkFormat(bytes_)) {
    if (format_.isEmpty()) {
        if (source == Source::Network || bytes_.isEmpty()) return;
        const Reading reading(bytes_, {});
        format_ = reading.reader.format();
        if (withinPixelLimits(reading.shown, format_)) size_ = reading.shown;
        return;
    }
    if (!withinDecodingLimits(bytes_, format_)) return;
    const Reading reading(bytes_, format_);
    if (!withinPixelLimits(reading.shown, format_)) return;
    size_ = reading.shown;
}

Picture Picture::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Picture(QByteArray(), Source::Album);
    return Picture(file.readAll(), Source::Album);
}

QImage Picture::read(QSize shown, const QRect& region) const {
    if (!isAccepted()) return {};
    Reading reading(bytes_, format_);
    return region.isNull() ? picture::read(reading.reader, shown)
                           : picture::readRegion(reading.reader, region, shown);
}

QSize headerSize(const QString& path) {
    QImageReader reader(path);
    return prepare(reader);
}

}  // namespace platform::picture
