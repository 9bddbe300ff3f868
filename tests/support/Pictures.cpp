#include "tests/support/Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>

namespace zt::test {
namespace {

quint32 crc32(const QByteArray& data) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (char b : data) c = table[(c ^ quint8(b)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void bigEndian32(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

void chunk(QByteArray& png, const char* type, const QByteArray& data) {
    bigEndian32(png, quint32(data.size()));
    const QByteArray body = QByteArray(type) + data;
    png += body;
    bigEndian32(png, crc32(body));
}

// Deflate's bit order: values from the lowest bit, Huffman codes from the highest.
struct BitWriter {
    QByteArray out;
    quint32 pending = 0;
    int count = 0;
    void put(quint32 value, int bits) {
        pending |= value << count;
        count += bits;
        for (; count >= 8; count -= 8, pending >>= 8) out += char(pending & 0xff);
    }
    void code(quint32 code, int bits) {
        quint32 reversed = 0;
        for (int i = 0; i < bits; ++i) reversed |= ((code >> i) & 1) << (bits - 1 - i);
        put(reversed, bits);
    }
    void flush() {
        if (count > 0) out += char(pending & 0xff);
        pending = 0;
        count = 0;
    }
};

}  // namespace

QByteArray blackPng(quint32 width, quint32 height, bool grey) {
    const quint64 channels = grey ? 1 : 3;
    const quint64 length = quint64(height) * (quint64(width) * channels + 1);  // filter bytes
    // One block with the fixed codes: literal 0, copies of length 258 at distance 1, literal
    // zeros for the rest, end of block.
    BitWriter bits;
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // fixed codes
    const quint32 kLiteralZero = 0x30, kLength258 = 0xC5, kDistance1 = 0;
    bits.code(kLiteralZero, 8);
    quint64 left = length - 1;
    for (; left >= 258; left -= 258) {
        bits.code(kLength258, 8);
        bits.code(kDistance1, 5);
    }
    for (; left > 0; --left) bits.code(kLiteralZero, 8);
    bits.code(0, 7);  // end of block
    bits.flush();
    QByteArray zlib("\x78\x01", 2);
    zlib += bits.out;
    bigEndian32(zlib, quint32(length % 65521) << 16 | 1);  // Adler-32 of zeros

    QByteArray header;
    bigEndian32(header, width);
    bigEndian32(header, height);
    header += char(8);              // bits per sample
    header += char(grey ? 0 : 2);   // grey or RGB
    header += QByteArray(3, '\0');  // deflate, adaptive filtering, not interlaced
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", {});
    return png;
}

QByteArray solidPng(int width, int height, QColor color, QImage::Format format) {
    QImage image(width, height, format);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray cutShortPng() {
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x, y, (x * y) & 0xff));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.left(png.size() / 2);
}

void writeUnreadablePictures(const QString& dir) {
    QDir().mkpath(dir);
    for (const auto& [name, bytes] : {std::pair{"huge.png", blackPng(20000, 20000, true)},
                                      std::pair{"cut.png", cutShortPng()}}) {
        QFile file(QDir(dir).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
}

QByteArray jpegStoredOnItsSide(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    // An APP1 segment right after the start marker: "Exif", then a big-endian TIFF header and one
    // directory entry, Orientation (0x0112), a SHORT of value 6.
    QByteArray exif("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
    QByteArray segment("\xff\xe1", 2);
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xff);
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

bool hasColourBeyondInk(const QImage& picture, QColor paper, QColor ink) {
    constexpr int kTolerance = 8;  // per channel, out of 255: past rounding
    constexpr int kEnough = 12;    // pixels
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const double dr = ink.red() - paper.red(), dg = ink.green() - paper.green(),
                 db = ink.blue() - paper.blue();
    const double span = dr * dr + dg * dg + db * db;
    int beyond = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const double pr = p.red() - paper.red(), pg = p.green() - paper.green(),
                         pb = p.blue() - paper.blue();
            // The blend nearest to the pixel, and how far the pixel is from it.
            const double t =
                span > 0 ? std::clamp((pr * dr + pg * dg + pb * db) / span, 0.0, 1.0) : 0.0;
            const double off =
                std::max({std::abs(pr - t * dr), std::abs(pg - t * dg), std::abs(pb - t * db)});
            if (off > kTolerance) ++beyond;
        }
    }
    return beyond >= kEnough;
}

}  // namespace zt::test
