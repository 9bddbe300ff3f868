#include "platform/image/PictureCost.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// After <cstdio>: libjpeg's header names FILE without including it.
#include <jpeglib.h>
#include <zlib.h>

namespace platform::picture {
namespace {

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

Cost measureJpeg(const QByteArray& bytes, const Limits& limits) {
    Cost cost;
    JpegHeader header;
    if (!readJpegHeader(bytes, &header)) return cost;
    cost.within = true;
    if (!header.multiScan) return cost;
    cost.heldBytes = header.coefficientBytes;
    cost.work = countScans(bytes, header.firstScanData, kMaxScans);
    cost.within = header.coefficientBytes <= limits.coefficientBytes && cost.work <= kMaxScans;
    return cost;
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

// The width and height of a PNG's header chunk, after its signature; empty when there is none or
// a side is past the format's limit.
QSize pngSize(const uchar* data, qint64 size) {
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return {};
    const qint64 width = bigEndian32(data + 16), height = bigEndian32(data + 20);
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide) return {};
    return QSize(int(width), int(height));
}

Cost measurePng(const QByteArray& bytes, const Limits& limits) {
    Cost cost;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    // The signature, then the header chunk: width, height, bit depth, colour type, compression,
    // filter, interlace. Each side is within the format's limit before they are multiplied.
    const QSize stored = pngSize(data, size);
    if (stored.isEmpty()) return cost;
    const qint64 width = stored.width(), height = stored.height();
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
            return cost;
    }
    const qint64 pixels = width * height;
    if (pixels > kMaxPixels) return cost;
    cost.heldBytes = pixels * (depth > 8 ? 8 : 4);
    if (cost.heldBytes > limits.wholeBytes) return cost;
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
    cost.work = inflated;
    cost.within = inflated <= most;
    return cost;
}

// --- What a GIF costs --------------------------------------------------------------------------

quint16 littleEndian16(const uchar* at) {
    return quint16(at[0] | at[1] << 8);
}

// The sub-blocks from `at` on (a length byte, then that many bytes, until a length of 0): where
// they end, the terminator included; the picture's end when they are cut short.
qint64 pastSubBlocks(const uchar* data, qint64 size, qint64 at) {
    while (at < size) {
        const int length = data[at];
        at += 1 + length;
        if (length == 0) return at;
    }
    return size;
}

// The pixels the LZW codes of one frame draw, counted code by code as the reader takes them
// (each draws its dictionary string, one longer than the string it was made from) without drawing
// any; stops once past `most`. Codes after the end code count too: the bound holds whatever the
// reader does with them. -1 when the code size is out of the format's range.
qint64 lzwPixels(const uchar* data, qint64 size, qint64 at, int minimumCodeSize, qint64 most) {
    constexpr int kMaxCodeBits = 12;
    constexpr int kCodes = 1 << kMaxCodeBits;
    if (minimumCodeSize < 1 || minimumCodeSize >= kMaxCodeBits) return -1;
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    std::vector<qint64> length(kCodes, 1);
    int codeSize = minimumCodeSize + 1, next = clear + 2, previous = -1;
    quint32 bits = 0;
    int bitCount = 0;
    qint64 blockLeft = 0, pixels = 0;
    while (pixels <= most) {
        while (bitCount < codeSize) {
            if (blockLeft == 0) {
                if (at >= size || data[at] == 0) return pixels;  // the data's end
                blockLeft = data[at++];
            }
            if (at >= size) return pixels;
            bits |= quint32(data[at++]) << bitCount;
            bitCount += 8;
            --blockLeft;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) continue;
        if (previous < 0) {  // the first code after a clear: one pixel
            pixels += 1;
            previous = code;
            continue;
        }
        // A known string, or (a code not made yet) the previous one and its first pixel.
        const qint64 drawn = code < next ? length[code] : length[previous] + 1;
        if (next < kCodes) {
            length[next] = length[previous] + 1;
            ++next;
            if (next == (1 << codeSize) && codeSize < kMaxCodeBits) ++codeSize;
        }
        pixels += drawn;
        previous = code;
    }
    return pixels;
}

// A GIF is decoded whole, at its logical screen's size, and only its first frame is read: the
// frame inside the screen, its codes drawing no more than the frame holds.
Cost measureGif(const QByteArray& bytes, const Limits& limits) {
    Cost cost;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    // The signature, the logical screen (width, height, whether a colour table follows and its
    // size, the background, the aspect), its colour table.
    if (size < 13) return cost;
    const qint64 screenWidth = littleEndian16(data + 6), screenHeight = littleEndian16(data + 8);
    const qint64 screenPixels = screenWidth * screenHeight;
    if (screenPixels == 0 || screenPixels > kMaxPixels) return cost;
    cost.heldBytes = screenPixels * 4;
    if (cost.heldBytes > limits.wholeBytes) return cost;
    qint64 at = 13;
    if (data[10] & 0x80) at += 3 * (qint64(2) << (data[10] & 0x07));
    // Extensions (each a label and sub-blocks) until the first frame.
    while (at < size && data[at] == 0x21) at = pastSubBlocks(data, size, at + 2);
    if (at + 10 > size || data[at] != 0x2C) return cost;
    // The frame: where it lies, its size, whether a colour table of its own follows.
    const qint64 left = littleEndian16(data + at + 1), top = littleEndian16(data + at + 3);
    const qint64 width = littleEndian16(data + at + 5), height = littleEndian16(data + at + 7);
    const uchar flags = data[at + 9];
    if (width == 0 || height == 0 || left + width > screenWidth || top + height > screenHeight)
        return cost;
    at += 10;
    if (flags & 0x80) at += 3 * (qint64(2) << (flags & 0x07));
    if (at >= size) return cost;
    const int minimumCodeSize = data[at];
    const qint64 codes = at + 1;
    cost.readLength = pastSubBlocks(data, size, codes);
    const qint64 most = width * height + kMaxGifOverrunPixels;
    cost.work = lzwPixels(data, cost.readLength, codes, minimumCodeSize, most);
    cost.within = cost.work >= 0 && cost.work <= most;
    return cost;
}

}  // namespace

Cost measure(const QByteArray& bytes, const QByteArray& format, const Limits& limits) {
    Cost cost;
    if (format == "jpeg") cost = measureJpeg(bytes, limits);
    if (format == "png") cost = measurePng(bytes, limits);
    if (format == "gif") cost = measureGif(bytes, limits);
    if (cost.readLength <= 0) cost.readLength = bytes.size();
    return cost;
}

QSize storedHeaderSize(const QByteArray& head) {
    const auto* data = reinterpret_cast<const uchar*>(head.constData());
    if (head.startsWith("\x89PNG\r\n\x1a\n")) return pngSize(data, head.size());
    if ((head.startsWith("GIF87a") || head.startsWith("GIF89a")) && head.size() >= 10) {
        const QSize screen(littleEndian16(data + 6), littleEndian16(data + 8));
        return screen.isEmpty() ? QSize() : screen;
    }
    return {};
}

bool withinPixelLimits(QSize stored, const QByteArray& format, const Limits& limits) {
    if (stored.isEmpty()) return false;
    const qint64 pixels = qint64(stored.width()) * stored.height();
    return pixels <= kMaxPixels && (format == "jpeg" || pixels * 4 <= limits.wholeBytes);
}

}  // namespace platform::picture
