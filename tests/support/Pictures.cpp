/*
 * Builds picture bytes for the tests, most of them byte by byte, including ones whose headers
 * claim sizes their data does not match or whose streams run past the picture. PNGs, GIFs, a CMYK
 * JPEG and a gzip-compressed SVG are assembled from chunk, segment and bit-writer helpers. Runs of
 * zeros or spaces are deflated as fixed-code copies at distance 1, so a small file can inflate to
 * hundreds of megabytes. Other helpers run Qt's writers or libjpeg for ordinary pictures, then
 * patch sizes, scans or an Exif orientation into them. hasColourBeyondInk checks a decoded result,
 * and HeldPictureThreads keeps the decoding tasks blocked until release().
 */
#include "tests/support/Pictures.h"

#include <QSemaphore>

#include "platform/foundation/Dispatch.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

// After <cstdio>: libjpeg's header names FILE without including it.
#include <jpeglib.h>

namespace zt::test {
namespace {

// Table-driven CRC-32, as used by PNG chunks and gzip trailers. The table is built once, and the
// value is inverted on entry and exit, so a call can continue from an earlier result, as
// svgzInflatingTo does piece by piece.
quint32 crc32Update(quint32 crc, const char* data, qint64 size) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = crc ^ 0xffffffffu;
    for (qint64 i = 0; i < size; ++i) c = table[(c ^ quint8(data[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

quint32 crc32(const QByteArray& data) {
    return crc32Update(0, data.constData(), data.size());
}

// Most significant byte first, as PNG and zlib store integers: 0x01020304 appends 01 02 03 04.
void bigEndian32(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

// A PNG chunk is the data length, the type, the data, then a CRC taken over type and data but not
// over the length.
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
    // Packs value's low bits above those already pending and emits every full byte: put(1, 1) then
    // put(1, 2) leaves 0b011 pending. value must fit in bits, or it spills into the following
    // fields.
    void put(quint32 value, int bits) {
        pending |= value << count;
        count += bits;
        for (; count >= 8; count -= 8, pending >>= 8) out += char(pending & 0xff);
    }
    // Reverses the code first, so that after put()'s low-first packing its highest bit enters the
    // stream first: code(0b110, 3) puts 0b011.
    void code(quint32 code, int bits) {
        quint32 reversed = 0;
        for (int i = 0; i < bits; ++i) reversed |= ((code >> i) & 1) << (bits - 1 - i);
        put(reversed, bits);
    }
    // Pads the last partial byte with zeros; later put() calls start on a byte boundary.
    void flush() {
        if (count > 0) out += char(pending & 0xff);
        pending = 0;
        count = 0;
    }
    // A literal byte in deflate's fixed codes.
    void literal(quint8 byte) {
        // Literals 0 to 143 take the 8-bit codes from 0x30 up, and 144 to 255 the 9-bit codes from
        // 0x190 up: 'A' (65) becomes 0x71 in 8 bits.
        if (byte < 144)
            code(0x30 + byte, 8);
        else
            code(0x190 + (byte - 144), 9);
    }
};

// JPEG's bit order: from the highest bit, a 0xFF byte followed by a zero.
struct JpegBits {
    QByteArray out;
    quint32 pending = 0;
    int count = 0;
    // Appends bits from the highest down. Every completed 0xFF byte gets a zero after it, so a
    // decoder does not read it as a marker.
    void put(quint32 value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            pending = (pending << 1) | ((value >> i) & 1);
            if (++count < 8) continue;
            out += char(pending);
            if (pending == 0xff) out += char(0);
            pending = 0;
            count = 0;
        }
    }
    // Pads to the byte boundary with one bits, as JPEG's entropy-coded data is padded.
    void flush() {
        while (count != 0) put(1, 1);
    }
};

void bigEndian16(QByteArray& out, int v) {
    out += char((v >> 8) & 0xff);
    out += char(v & 0xff);
}

void littleEndian16(QByteArray& out, int v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

void littleEndian32(QByteArray& out, quint32 v) {
    for (int shift = 0; shift < 32; shift += 8) out += char((v >> shift) & 0xff);
}

// A marker segment is 0xFF, the marker, then a big-endian length that counts its own two bytes
// plus the body.
void jpegSegment(QByteArray& jpeg, quint8 marker, const QByteArray& body) {
    jpeg += char(0xff);
    jpeg += char(marker);
    bigEndian16(jpeg, int(body.size()) + 2);
    jpeg += body;
}

}  // namespace

namespace {
// A zlib stream of `length` zero bytes in one block of the fixed codes: literal 0, copies of
// length 258 at distance 1, literal zeros for the rest, end of block.
QByteArray zlibOfZeros(quint64 length) {
    // Everything goes into a single final block, so the stream needs no stored or dynamic headers.
    BitWriter bits;
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // fixed codes
    const quint32 kLiteralZero = 0x30, kLength258 = 0xC5, kDistance1 = 0;
    // The first zero is a literal, so each copy at distance 1 has a byte to repeat, and a copy may
    // overlap what it writes. For length 600 that is one literal, two copies of 258, then 83
    // literals.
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
    // For all-zero input Adler-32's first sum stays 1 and its second grows by one per byte, so the
    // upper half is length modulo 65521: 600 zeros give 0x02580001.
    bigEndian32(zlib, quint32(length % 65521) << 16 | 1);  // Adler-32 of zeros
    return zlib;
}

// A PNG of zero rows: `imageData` bytes of zeros (the rows with their filter bytes, or more),
// `texts` compressed text chunks of `textBytes` zeros each before them.
QByteArray zeroPng(quint32 width, quint32 height, int depth, int colourType, quint64 imageData,
                   int texts = 0, quint64 textBytes = 0) {
    // IHDR's thirteen bytes are width, height, bit depth, colour type, then three method bytes.
    QByteArray header;
    bigEndian32(header, width);
    bigEndian32(header, height);
    header += char(depth);
    header += char(colourType);
    header += QByteArray(3, '\0');  // deflate, adaptive filtering, not interlaced
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    // zTXt data is a keyword, its terminator, compression method 0, then the zlib stream.
    for (int i = 0; i < texts; ++i)
        chunk(png, "zTXt", QByteArray("Comment\0\0", 9) + zlibOfZeros(textBytes));
    chunk(png, "IDAT", zlibOfZeros(imageData));
    chunk(png, "IEND", {});
    return png;
}
}  // namespace

QByteArray blackPng(quint32 width, quint32 height, bool grey) {
    const quint64 channels = grey ? 1 : 3;
    // Each row is a filter byte plus width x channels bytes. A 20000 x 20000 grey picture makes
    // 20000 x 20001 = 400,020,000 zeros, which cost 13 bits per 258 zeros, about 2.5 MB.
    const quint64 length = quint64(height) * (quint64(width) * channels + 1);  // filter bytes
    return zeroPng(width, height, 8, grey ? 0 : 2, length);
}

QByteArray blackBitmapPng(quint32 width, quint32 height) {
    // One-bit rows round up to whole bytes: width 10 needs 2 bytes plus the filter byte, so 3 per
    // row.
    return zeroPng(width, height, 1, 0, quint64(height) * ((quint64(width) + 7) / 8 + 1));
}

QByteArray pngWithDataPastThePicture(quint64 inflated) {
    // A 1 x 1 eight-bit grey picture needs 2 bytes, the filter byte and one sample; anything
    // inflated beyond that lies past the picture.
    return zeroPng(1, 1, 8, 0, inflated);
}

QByteArray pngWithCompressedTexts(int texts, quint64 inflatedEach) {
    // The image data is exactly its 2 bytes; only the texts carry the inflated size.
    return zeroPng(1, 1, 8, 0, 2, texts, inflatedEach);
}

QByteArray handMadePng(int width, int height, int bitDepth, int colourType,
                       const std::function<int(int x, int y, int channel)>& sample,
                       const QList<QRgb>& palette) {
    // Samples per pixel follow from the colour type: 2 is RGB, 4 grey with alpha, 6 RGBA, and grey
    // (0) and palette (3) take one.
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw += char(0);  // no filter
        quint32 pending = 0;
        int count = 0;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int v = sample(x, y, c);
                if (bitDepth == 16) {
                    bigEndian16(raw, v);
                    continue;
                }
                // Depths below 8 pack samples from the high bits down. A row that ends mid-byte
                // has its bits shifted up: depth 2 and width 3 leave 6 bits and a shift of 2.
                pending = (pending << bitDepth) | quint32(v & ((1 << bitDepth) - 1));
                count += bitDepth;
                if (count == 8) {
                    raw += char(pending);
                    pending = 0;
                    count = 0;
                }
            }
        }
        if (count > 0) raw += char(pending << (8 - count));
    }
    QByteArray header;
    bigEndian32(header, quint32(width));
    bigEndian32(header, quint32(height));
    header += char(bitDepth);
    header += char(colourType);
    header += QByteArray(3, '\0');
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    if (!palette.isEmpty()) {
        QByteArray colours, alphas;
        for (QRgb c : palette) {
            colours += char(qRed(c));
            colours += char(qGreen(c));
            colours += char(qBlue(c));
            alphas += char(qAlpha(c));
        }
        chunk(png, "PLTE", colours);
        // tRNS is written only when some palette entry is not fully opaque.
        if (alphas.count(char(0xff)) != alphas.size()) chunk(png, "tRNS", alphas);
    }
    chunk(png, "IDAT", qCompress(raw).mid(4));  // qCompress puts the length before zlib's stream
    chunk(png, "IEND", {});
    return png;
}

QByteArray handMadeGif(int width, int height, const QList<QRgb>& palette,
                       const std::function<int(int x, int y)>& index) {
    // bits is the smallest count, at least 1, whose 2^bits entries hold the palette: five colours
    // give 3, a table of 8.
    int bits = 1;
    while ((1 << bits) < palette.size()) ++bits;
    QByteArray gif("GIF89a");
    littleEndian16(gif, width);
    littleEndian16(gif, height);
    // Besides the table flag, both the colour resolution and the table size are stored as bits -
    // 1.
    gif += char(0x80 | (bits - 1) << 4 | (bits - 1));  // a global colour table of 2^bits
    gif += QByteArray(2, '\0');                        // background, aspect
    // Entries beyond the palette are padded with black.
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = palette.value(i, qRgb(0, 0, 0));
        gif += char(qRed(c));
        gif += char(qGreen(c));
        gif += char(qBlue(c));
    }
    // The image descriptor: left, top, width, height, and a zero flags byte, meaning no local
    // table and no interlace.
    gif += char(0x2c);
    littleEndian16(gif, 0);
    littleEndian16(gif, 0);
    littleEndian16(gif, width);
    littleEndian16(gif, height);
    gif += char(0);
    // LZW without compression: each index is a code of its own, and a clear code comes before
    // the table would grow past the code width.
    const int minimum = std::max(2, bits);
    // Codes are one bit wider than the minimum. The decoder makes a table entry for each code
    // after the first since a clear, from clear + 2 up, and widens its codes as the table fills. A
    // clear after clear - 2 codes prevents that: with minimum 2 the codes are 3 bits and a clear
    // comes every 2 indices.
    const quint32 clear = 1u << minimum;
    const int width1 = minimum + 1;
    // GIF packs codes from the low bit, as deflate does, so BitWriter's put() fits.
    BitWriter codes;
    int sinceClear = 0;
    codes.put(clear, width1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (sinceClear == int(clear) - 2) {
                codes.put(clear, width1);
                sinceClear = 0;
            }
            codes.put(quint32(index(x, y)), width1);
            ++sinceClear;
        }
    }
    codes.put(clear + 1, width1);  // end of information
    codes.flush();
    gif += char(minimum);
    // The data goes out in sub-blocks of at most 255 bytes, each led by its size, and a zero-size
    // block ends the image.
    for (qsizetype at = 0; at < codes.out.size(); at += 255) {
        const QByteArray block = codes.out.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += char(0x3b);
    return gif;
}

QByteArray pngClaiming(quint32 width, quint32 height, quint64 inflated) {
    // The header states width x height while the data is `inflated` zeros, whatever number of rows
    // that header implies.
    return zeroPng(width, height, 8, 0, inflated);
}

namespace {
// A frame of width x height at the screen's corner, four colours, with LZW codes that make each
// new code the last one drawn and its first pixel again (a string one longer each time), then,
// the dictionary full, the longest one over and over: `codeBytes` bytes of codes, no end code.
QByteArray frameRunningOn(int width, int height, int codeBytes) {
    QByteArray frame(1, char(0x2c));
    littleEndian16(frame, 0);
    littleEndian16(frame, 0);
    littleEndian16(frame, width);
    littleEndian16(frame, height);
    frame += char(0);
    // Codes start 3 bits wide, with the first free entry at 6. Each code written is the entry the
    // decoder is about to make, which it forms from the previous string plus that string's first
    // pixel. Writing 6 makes entry 6; writing 7 makes 7 and brings next to 8 = 2^3, so the width
    // grows to 4. Once 4096 is reached, the code width stays 12 and 4095 repeats.
    constexpr int kMinimum = 2, kClear = 1 << kMinimum, kCodes = 4096;
    BitWriter codes;
    int size = kMinimum + 1, next = kClear + 2;
    codes.put(kClear, size);
    codes.put(0, size);
    // The loop counts output bytes, not pixels, and no end code follows.
    while (codes.out.size() < codeBytes) {
        codes.put(quint32(next < kCodes ? next : kCodes - 1), size);
        if (next < kCodes && ++next == (1 << size) && size < 12) ++size;
    }
    codes.flush();
    frame += char(kMinimum);
    for (qsizetype at = 0; at < codes.out.size(); at += 255) {
        const QByteArray block = codes.out.mid(at, 255);
        frame += char(block.size());
        frame += block;
    }
    frame += char(0);
    return frame;
}
}  // namespace

QByteArray gifRunningPastItsFrame(int width, int height, int codeBytes) {
    QByteArray gif("GIF89a");
    littleEndian16(gif, width);
    littleEndian16(gif, height);
    gif += char(0x81);  // a global colour table of four
    gif += QByteArray(2, '\0');
    // Four table entries of three bytes each.
    gif += QByteArray("\0\0\0\xff\0\0\0\xff\0\0\0\xff", 12);
    gif += frameRunningOn(width, height, codeBytes);
    gif += char(0x3b);
    return gif;
}

QByteArray gifWithScreen(QByteArray gif, QSize screen) {
    QByteArray size;
    littleEndian16(size, screen.width());
    littleEndian16(size, screen.height());
    // The logical screen width and height are the four little-endian bytes after the six-byte
    // signature.
    gif.replace(6, 4, size);
    return gif;
}

QByteArray gifWithFrameRunningOnAfter(const QByteArray& gif, int codeBytes) {
    const int width = quint8(gif[6]) | quint8(gif[7]) << 8;
    const int height = quint8(gif[8]) | quint8(gif[9]) << 8;
    // Drops the final byte, taken to be the trailer, then appends another frame of the screen's
    // size and a new trailer.
    return gif.left(gif.size() - 1) + frameRunningOn(width, height, codeBytes) + char(0x3b);
}

QByteArray cmykJpeg(int width, int height,
                    const std::function<std::array<int, 4>(int x, int y)>& ink) {
    // Every block is of one colour: its DC coefficient alone, quantised by 8 to the stored value
    // less 128, and an end of block. The Huffman codes are the usual ones for DC; AC has only
    // the end of block.
    static const quint8 dcCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    QByteArray jpeg("\xff\xd8", 2);
    QByteArray adobe("Adobe\0\x64\0\0\0\0\0", 12);  // version 100, no transform: CMYK as stored
    jpegSegment(jpeg, 0xee, adobe);
    // Quantisation table 0, with 8-bit entries, all 8.
    jpegSegment(jpeg, 0xdb, QByteArray(1, '\0') + QByteArray(64, char(8)));
    QByteArray frame(1, char(8));
    bigEndian16(frame, height);
    bigEndian16(frame, width);
    frame += char(4);
    // Components 1 to 4, each sampled 1 x 1 with table 0, so each MCU holds one block of each
    // component, in that order.
    for (int c = 1; c <= 4; ++c) frame += QByteArray() + char(c) + char(0x11) + char(0);
    jpegSegment(jpeg, 0xc0, frame);
    QByteArray tables(1, char(0x00));
    tables += QByteArray(reinterpret_cast<const char*>(dcCounts), 16);
    // DC symbols 0 to 11 are the magnitude categories.
    for (int v = 0; v < 12; ++v) tables += char(v);
    // Then an AC table (class 1, id 0) with a single 1-bit code for symbol 0.
    tables += char(0x10);
    tables += char(1) + QByteArray(15, '\0');
    tables += char(0);  // the end of block, coded "0"
    jpegSegment(jpeg, 0xc4, tables);
    QByteArray scan(1, char(4));
    // The scan uses all four components with DC and AC table 0, spectral range 0 to 63, and no
    // successive approximation.
    for (int c = 1; c <= 4; ++c) scan += QByteArray() + char(c) + char(0);
    scan += QByteArray() + char(0) + char(63) + char(0);
    jpegSegment(jpeg, 0xda, scan);

    quint32 dcCodes[12];
    int dcLengths[12];
    // Canonical codes: consecutive within one length, then shifted left for the next length.
    // Category 0 gets 00, categories 1 to 5 get 010 to 110, and 6 gets 1110.
    quint32 code = 0;
    for (int length = 1, symbol = 0; length <= 16; ++length, code <<= 1) {
        for (int n = 0; n < dcCounts[length - 1]; ++n, ++symbol, ++code) {
            dcCodes[symbol] = code;
            dcLengths[symbol] = length;
        }
    }
    JpegBits bits;
    std::array<int, 4> previous{0, 0, 0, 0};
    for (int by = 0; by < height; by += 8) {
        for (int bx = 0; bx < width; bx += 8) {
            // Sampled at the block's top-left corner, so each 8 x 8 block takes one colour.
            const std::array<int, 4> colour = ink(bx, by);
            for (int c = 0; c < 4; ++c) {
                const int value = (255 - colour[c]) - 128;  // stored inverted
                // DC is coded as the difference from the same component's previous block, starting
                // from 0.
                const int diff = value - previous[c];
                previous[c] = value;
                // The category is the number of bits in |diff|: 5 gives 3, 0 gives 0 with no extra
                // bits.
                int category = 0;
                while ((1 << category) <= std::abs(diff)) ++category;
                bits.put(dcCodes[category], dcLengths[category]);
                // Negative differences are sent as diff + 2^category - 1: -3 in category 2 becomes
                // 00, while 5 in category 3 is sent as 101.
                if (category > 0)
                    bits.put(quint32(diff > 0 ? diff : diff + (1 << category) - 1), category);
                bits.put(0, 1);  // end of block
            }
        }
    }
    bits.flush();
    jpeg += bits.out;
    jpeg += QByteArray("\xff\xd9", 2);
    return jpeg;
}

QByteArray svgzInflatingTo(qint64 inflated) {
    const QByteArray head(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
        "<rect width=\"64\" height=\"64\" fill=\"red\"/>");
    const QByteArray tail("</svg>\n");
    // Spaces pad the text to exactly `inflated` bytes, so inflated is expected to exceed head and
    // tail together.
    const qint64 spaces = inflated - head.size() - tail.size();
    BitWriter bits;
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // fixed codes
    for (char c : head) bits.literal(quint8(c));
    // One literal space comes first, so each copy at distance 1 repeats a space.
    bits.literal(' ');
    qint64 left = spaces - 1;
    for (; left >= 258; left -= 258) {
        bits.code(0xC5, 8);  // length 258
        bits.code(0, 5);     // distance 1
    }
    for (; left > 0; --left) bits.literal(' ');
    for (char c : tail) bits.literal(quint8(c));
    bits.code(0, 7);  // end of block
    bits.flush();

    // The CRC-32 of the inflated text is computed piece by piece over a 1 MiB run of spaces, so
    // the whole text is never held in memory.
    quint32 crc = crc32Update(0, head.constData(), head.size());
    const QByteArray run(1 << 20, ' ');
    for (qint64 done = 0; done < spaces; done += run.size())
        crc = crc32Update(crc, run.constData(), std::min<qint64>(run.size(), spaces - done));
    crc = crc32Update(crc, tail.constData(), tail.size());
    // gzip's fixed ten-byte header, then the raw deflate data.
    QByteArray gz("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
    gz += bits.out;
    // The trailer is the CRC-32 and the size modulo 2^32, both little-endian.
    littleEndian32(gz, crc);
    littleEndian32(gz, quint32(inflated & 0xffffffff));
    return gz;
}

QByteArray encoded(const QImage& image, const char* format, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray solidPicture(int width, int height, QColor color, const char* format) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return encoded(image, format);
}

QByteArray solidPng(int width, int height, QColor color, QImage::Format format) {
    QImage image(width, height, format);
    image.fill(color);
    return encoded(image, "PNG");
}

QByteArray cutShortPng() {
    // A gradient, so the compressed data is not trivially short.
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x, y, (x * y) & 0xff));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Keeping half the bytes leaves a file that ends early, without IEND.
    return png.left(png.size() / 2);
}

void writeUnreadablePictures(const QString& dir) {
    QDir().mkpath(dir);
    // huge.png claims 20000 x 20000, and cut.png ends partway. A file that cannot be opened is
    // skipped without error.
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
    // Stored with the left half red and the right half blue, then tagged with Orientation 6.
    return jpegWithOrientation(image, 6);
}

QByteArray jpegWithOrientation(const QImage& stored, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", 95);
    return withOrientation(jpeg, orientation);
}

QByteArray withOrientation(const QByteArray& jpeg, int orientation) {
    // An APP1 segment right after the start marker: "Exif", then a big-endian TIFF header and one
    // directory entry, Orientation (0x0112), a SHORT of the value given.
    QByteArray exif("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
    // Index 25 is the low byte of the entry's big-endian value. It follows 6 bytes of Exif name, 8
    // of TIFF header, 2 of entry count, and 8 more of tag, type and count.
    exif[25] = char(orientation);
    QByteArray segment("\xff\xe1", 2);
    // The segment length counts its own two bytes plus the Exif body.
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xff);
    // The segment goes right after the two-byte start-of-image marker.
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

bool hasColourBeyondInk(const QImage& picture, QColor paper, QColor ink) {
    constexpr int kTolerance = 8;  // per channel, out of 255: past rounding
    constexpr int kEnough = 12;    // pixels
    // Converted first so every pixel reads the same way; alpha is not compared.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const double dr = ink.red() - paper.red(), dg = ink.green() - paper.green(),
                 db = ink.blue() - paper.blue();
    // The squared length of the paper-to-ink line. When ink equals paper it is zero, t becomes 0,
    // and each pixel is measured against paper.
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
            // With white paper and black ink, grey 128 lies on the line with off near 0. Pure red
            // gives t = 2/3 and off = 170, so it counts; the result needs 12 such pixels.
            if (off > kTolerance) ++beyond;
        }
    }
    return beyond >= kEnough;
}

}  // namespace zt::test

namespace zt::test {

QByteArray jpegClaiming(QSize size, bool progressive) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(120, 80, 200));
    QByteArray jpeg = encoded(image, "JPEG", progressive);
    // The frame header: its marker, length and precision, then height and width.
    const char marker[] = {char(0xff), char(progressive ? 0xc2 : 0xc0), 0};
    // The first frame header of the expected kind is taken.
    const qsizetype at = jpeg.indexOf(QByteArray(marker, 2));
    // An empty array if the encoder's output has no such header.
    if (at < 0) return {};
    // Bytes at+2 and at+3 hold the length and at+4 the precision, so height sits at +5 and +6 and
    // width at +7 and +8, both big-endian.
    jpeg[at + 5] = char(size.height() >> 8);
    jpeg[at + 6] = char(size.height() & 0xff);
    jpeg[at + 7] = char(size.width() >> 8);
    jpeg[at + 8] = char(size.width() & 0xff);
    return jpeg;
}

QByteArray progressiveJpegWithScans(int scans) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(120, 80, 200));
    const QByteArray jpeg = encoded(image, "JPEG", true);
    const qsizetype last = jpeg.lastIndexOf(QByteArray("\xff\xda", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    // In entropy-coded data a 0xFF byte is followed by a stuffed zero, so 0xFF 0xDA appears only
    // as a scan marker.
    const int written = int(jpeg.count(QByteArray("\xff\xda", 2)));
    if (last < 0 || end < last || scans < written) return jpeg;
    // The last scan, from its marker up to the end-of-image marker, is repeated until there are
    // `scans` in all: 10 written and 25 asked gives 15 copies. Asking for fewer than were written
    // returns the encoder's output as it is.
    return jpeg.left(end) + jpeg.mid(last, end - last).repeated(scans - written) + jpeg.mid(end);
}

namespace {
struct JpegWriteErrors {
    // The manager is the first member, so the err pointer libjpeg passes back is also the struct's
    // address.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
}  // namespace

QByteArray streamedPhoto(QSize size, bool progressive) {
    jpeg_compress_struct info;
    JpegWriteErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    // libjpeg's default error_exit ends the process; this one jumps back to the setjmp below
    // instead.
    errors.manager.error_exit = [](j_common_ptr i) {
        std::longjmp(reinterpret_cast<JpegWriteErrors*>(i->err)->jump, 1);
    };
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    std::vector<JSAMPLE> row(size_t(size.width()) * 3);
    // Reached again through longjmp on any libjpeg error: the compressor and output buffer are
    // released and an empty array is returned.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&info);
    // libjpeg allocates `out` and grows it while writing; it is released with free().
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);  // 4:2:0, as phones write
    jpeg_set_quality(&info, 85, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < size.width(); ++x) {
            JSAMPLE* rgb = &row[size_t(x) * 3];
            // Red rises across the picture, green rises downwards, and blue varies between 96 and
            // 159 in a pattern, giving the encoder detail to code.
            rgb[0] = JSAMPLE(x * 255 / size.width());
            rgb[1] = JSAMPLE(y * 255 / size.height());
            rgb[2] = JSAMPLE(96 + ((x * 7 ^ y * 13) & 63));
        }
        JSAMPROW rows[] = {row.data()};
        // One row per call; next_scanline advances with each call.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

}  // namespace zt::test

namespace zt::test {

// Shared with the held threads, which may still be leaving it when the holder is gone.
struct HeldPictureThreads::Gate {
    // holding counts the tasks that have started; releasing open lets them finish.
    QSemaphore open, holding;
};

HeldPictureThreads::HeldPictureThreads() : gate_(std::make_shared<Gate>()) {
    // Posts kDecodingThreads tasks, each of which signals that it has started and then blocks.
    for (int i = 0; i < platform::dispatch::kDecodingThreads; ++i)
        platform::dispatch::decoding([gate = gate_] {
            gate->holding.release();
            gate->open.acquire();
        });
    // The constructor returns only once every posted task is running and blocked at the same time.
    gate_->holding.acquire(platform::dispatch::kDecodingThreads);
}

HeldPictureThreads::~HeldPictureThreads() {
    release();
}

void HeldPictureThreads::release() {
    // released_ keeps a second call, such as the destructor's, from adding permits beyond the
    // tasks waiting.
    if (!released_) gate_->open.release(platform::dispatch::kDecodingThreads);
    released_ = true;
}

}  // namespace zt::test
