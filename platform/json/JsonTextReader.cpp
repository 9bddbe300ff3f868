/*
 * Reads JSON text in place by moving a pointer p_ toward end_, and answers false at the first
 * thing it does not take. On any fault, fail() sets p_ to end_, so every later call also stops.
 * Callers use next() to see what kind of value comes next. They then call enterObject with
 * nextMember or enterArray with nextElement for containers, readScalar or readString for leaves,
 * and skipValue for values they ignore. atEnd confirms that only white space is left. depth_ and
 * the fresh_ bit mask track the open containers, so leave() knows whether a comma is due.
 */
#include "platform/json/JsonTextReader.h"

#include <cmath>

namespace platform {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Answers 0 to 15 for a hex digit of either case and -1 for any other character. scanString tests
// for -1 before unescaped relies on the digits being valid.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Code points the reader leaves to QJsonDocument: surrogates and noncharacters.
bool isLeftToTheDocument(char32_t u) {
    // The last test catches U+FFFE and U+FFFF and their counterparts in every plane, e.g. 0x1FFFE
    // & 0xFFFE == 0xFFFE.
    return (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xFDD0 && u <= 0xFDEF) || (u & 0xFFFE) == 0xFFFE;
}

// Checks the UTF-8 sequence of more than one byte at `p`; answers its length, 0 when it is not
// one the reader takes (overlong, a surrogate, past U+10FFFF, cut short, a noncharacter).
int utf8SequenceAt(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    int length = 0;
    char32_t u = 0;
    char32_t least = 0;
    // Leads C0 and C1 are excluded because they could only start an overlong two-byte form; leads
    // F5 and above would start values past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        u = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        u = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        u = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before any continuation byte is read.
    if (end - p < length) return 0;
    for (int i = 1; i < length; ++i) {
        // Each continuation byte must be 10xxxxxx, and its low six bits are shifted in: E4 B8 AD
        // gives ((4<<6 | 0x38)<<6) | 0x2D = U+4E2D.
        if ((p[i] & 0xC0) != 0x80) return 0;
        u = (u << 6) | (p[i] & 0x3F);
    }
    // The test against least refuses overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    // F4 90 80 80 passes the lead test but decodes to 0x110000.
    if (u < least || u > 0x10FFFF || isLeftToTheDocument(u)) return 0;
    return length;
}

void appendUtf8(QByteArray& out, char32_t u) {
    if (u < 0x80) {
        out.append(char(u));
    } else if (u < 0x800) {
        out.append(char(0xC0 | (u >> 6)));
        out.append(char(0x80 | (u & 0x3F)));
    } else {
        out.append(char(0xE0 | (u >> 12)));
        out.append(char(0x80 | ((u >> 6) & 0x3F)));
        out.append(char(0x80 | (u & 0x3F)));
    }
}

// The text of a string already checked by scanString, its escapes undone.
QString unescaped(QByteArrayView raw) {
    QByteArray out;
    // The output never outgrows the raw text, because each escape of two or six bytes yields at
    // most three.
    out.reserve(raw.size());
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p < end) {
        if (*p != '\\') {
            out.append(*p++);
            continue;
        }
        const char e = p[1];
        p += 2;
        switch (e) {
            case 'b':
                out.append('\b');
                break;
            case 'f':
                out.append('\f');
                break;
            case 'n':
                out.append('\n');
                break;
            case 'r':
                out.append('\r');
                break;
            case 't':
                out.append('\t');
                break;
            case 'u': {
                char32_t u = 0;
                for (int i = 0; i < 4; ++i) u = (u << 4) | char32_t(hexValue(p[i]));
                appendUtf8(out, u);
                p += 4;
                break;
            }
            default:
                out.append(e);
                break;  // '"', '\\', '/'
        }
    }
    return QString::fromUtf8(out);
}

}  // namespace

// The reader keeps only pointers into text, so those bytes must outlive it.
JsonTextReader::JsonTextReader(QByteArrayView text)
    : p_(text.data()), end_(text.data() + text.size()) {}

// Moving p_ to end_ makes every later scan see the end, so one fault ends the whole read. The
// false is returned so callers can pass it up directly.
bool JsonTextReader::fail() {
    failed_ = true;
    p_ = end_;
    return false;
}

// Only JSON's four white-space characters are skipped.
void JsonTextReader::skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
}

// Decides by the first character alone; a wrong word such as "nul" is caught later by literal.
// Other covers the end of the text and any character that cannot start a value.
JsonTextReader::Next JsonTextReader::next() {
    skipSpace();
    if (p_ >= end_) return Next::Other;
    switch (*p_) {
        case '{':
            return Next::Object;
        case '[':
            return Next::Array;
        case '"':
            return Next::String;
        case 't':
            return Next::True;
        case 'f':
            return Next::False;
        case 'n':
            return Next::Null;
        default:
            return *p_ == '-' || isDigit(*p_) ? Next::Number : Next::Other;
    }
}

bool JsonTextReader::enterObject() {
    return enter('{');
}

bool JsonTextReader::enterArray() {
    return enter('[');
}

// Past the container's opening character, one level deeper.
bool JsonTextReader::enter(char open) {
    skipSpace();
    // Each level needs one bit of the 64-bit fresh_, so nesting deeper than kMaxDepth is refused.
    if (p_ >= end_ || *p_ != open || depth_ >= kMaxDepth) return fail();
    ++p_;
    // The new level's bit marks it fresh, so the first leave() takes an entry without a comma.
    fresh_ |= uint64_t(1) << depth_;
    ++depth_;
    return true;
}

// At the container's closing character or at the comma before its next entry: false at the end
// (consumed) or on a fault, true when an entry follows.
bool JsonTextReader::leave(char close) {
    skipSpace();
    if (p_ >= end_ || depth_ == 0) return fail();
    // bit is the flag of the innermost open container: depth_ 1 uses bit 0.
    const uint64_t bit = uint64_t(1) << (depth_ - 1);
    if (*p_ == close) {
        ++p_;
        fresh_ &= ~bit;
        --depth_;
        return false;
    }
    // On the first entry no comma is due. Clearing the bit makes every later entry need one.
    if (fresh_ & bit) {
        fresh_ &= ~bit;
        return true;
    }
    if (*p_ != ',') return fail();
    ++p_;
    skipSpace();
    // A comma before the closing character is no JSON.
    if (p_ >= end_ || *p_ == close) return fail();
    return true;
}

bool JsonTextReader::nextMember(QByteArrayView* key) {
    // leave() both closes the object and consumes the comma. A false here is therefore either the
    // end or a fault, and failed() tells them apart.
    if (!leave('}')) return false;
    bool escaped = false;
    if (!scanString(key, &escaped)) return false;
    // Keys are written plainly; an escaped one is left to the document.
    if (escaped) return fail();
    skipSpace();
    // White space may come between the key and the colon; the read of the value skips any after
    // the colon.
    if (p_ >= end_ || *p_ != ':') return fail();
    ++p_;
    return true;
}

bool JsonTextReader::nextElement() {
    return leave(']');
}

bool JsonTextReader::scanString(QByteArrayView* raw, bool* escaped) {
    // Callers skip white space first, so p_ must already be at the opening quote.
    if (p_ >= end_ || *p_ != '"') return fail();
    ++p_;
    const char* start = p_;
    *escaped = false;
    for (;;) {
        // The fast loop runs over plain ASCII and stops at anything that needs a closer look: a
        // quote, a backslash, a control character or a byte of 0x80 or more.
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++p_;
        }
        // An unterminated string fails here.
        if (p_ >= end_) return fail();
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"') break;
        // A raw control character below 0x20 is never allowed inside a JSON string.
        if (c < 0x20) return fail();
        if (c == '\\') {
            *escaped = true;
            if (end_ - p_ < 2) return fail();
            switch (p_[1]) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    p_ += 2;
                    break;
                case 'u': {
                    if (end_ - p_ < 6) return fail();
                    char32_t u = 0;
                    for (int i = 2; i < 6; ++i) {
                        const int h = hexValue(p_[i]);
                        if (h < 0) return fail();
                        u = (u << 4) | char32_t(h);
                    }
                    // An escaped surrogate or noncharacter is refused, so unescaped never has to
                    // pair surrogates.
                    if (isLeftToTheDocument(u)) return fail();
                    p_ += 6;
                    break;
                }
                default:
                    return fail();
            }
            continue;
        }
        // Bytes of 0x80 and above must begin a complete sequence that utf8SequenceAt accepts.
        const int length = utf8SequenceAt(reinterpret_cast<const unsigned char*>(p_),
                                          reinterpret_cast<const unsigned char*>(end_));
        if (length == 0) return fail();
        p_ += length;
    }
    *raw = QByteArrayView(start, p_ - start);
    ++p_;  // the closing quote
    return true;
}

// Follows JSON's number grammar. A leading zero stands alone, so "01" scans as "0" and the "1"
// then fails whatever reads next. "-", "1." and "1e" are refused.
bool JsonTextReader::scanNumber(QByteArrayView* text, bool* whole) {
    const char* start = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ >= end_) return fail();
    if (*p_ == '0') {
        ++p_;
    } else if (isDigit(*p_)) {
        while (p_ < end_ && isDigit(*p_)) ++p_;
    } else {
        return fail();
    }
    *whole = true;
    if (p_ < end_ && *p_ == '.') {
        ++p_;
        if (p_ >= end_ || !isDigit(*p_)) return fail();
        while (p_ < end_ && isDigit(*p_)) ++p_;
        *whole = false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ >= end_ || !isDigit(*p_)) return fail();
        while (p_ < end_ && isDigit(*p_)) ++p_;
        *whole = false;
    }
    *text = QByteArrayView(start, p_ - start);
    return true;
}

bool JsonTextReader::readNumber(QJsonValue* out) {
    QByteArrayView text;
    bool whole = false;
    if (!scanNumber(&text, &whole)) return false;
    // As QJsonDocument keeps numbers: a whole number that fits exactly as itself; any other
    // through the same conversion to double, which refuses one too large or too small for a
    // double (as the document refuses the text); a double that is a whole number in range as
    // that number (-0.0 as 0).
    const QByteArray digits = QByteArray::fromRawData(text.data(), text.size());
    bool ok = false;
    if (whole) {
        const qlonglong n = digits.toLongLong(&ok);
        if (ok) {
            *out = QJsonValue(qint64(n));
            return true;
        }
    }
    const double d = digits.toDouble(&ok);
    // A result that does not convert, or that is infinite such as 1e400, makes the read fail.
    if (!ok || !std::isfinite(d)) return fail();
    constexpr double kTwo63 = 9223372036854775808.0;
    // A double that is a whole number in [-2^63, 2^63) becomes an integer: 1e2 gives 100 and -0.0
    // gives 0. Values like 1.5 or 1e19 stay doubles.
    if (std::trunc(d) == d && d >= -kTwo63 && d < kTwo63)
        *out = QJsonValue(qint64(d));
    else
        *out = QJsonValue(d);
    return true;
}

bool JsonTextReader::literal(const char* word, int length) {
    // Compares exactly length bytes, so "tru" at the end of the text fails. Whatever follows the
    // word is checked by the next read.
    if (end_ - p_ < length || QByteArrayView(p_, length) != QByteArrayView(word, length))
        return fail();
    p_ += length;
    return true;
}

bool JsonTextReader::readString(QString* out) {
    skipSpace();
    QByteArrayView raw;
    bool escaped = false;
    if (!scanString(&raw, &escaped)) return false;
    *out = escaped ? unescaped(raw) : QString::fromUtf8(raw);
    return true;
}

bool JsonTextReader::readScalar(QJsonValue* out) {
    // next() skips white space before the string, number or literal is read. Each literal's value
    // is set before its word is checked, and a false return tells the caller not to use it.
    switch (next()) {
        case Next::String: {
            QString text;
            if (!readString(&text)) return false;
            *out = QJsonValue(text);
            return true;
        }
        case Next::Number:
            return readNumber(out);
        case Next::True:
            *out = QJsonValue(true);
            return literal("true", 4);
        case Next::False:
            *out = QJsonValue(false);
            return literal("false", 5);
        case Next::Null:
            *out = QJsonValue(QJsonValue::Null);
            return literal("null", 4);
        // Objects, arrays and the end of text land here and fail.
        default:
            return fail();
    }
}

bool JsonTextReader::skipValue() {
    switch (next()) {
        case Next::Object: {
            if (!enterObject()) return false;
            QByteArrayView key;
            while (nextMember(&key))
                if (!skipValue()) return false;
            // nextMember and nextElement answer false both at the container's end and on a fault,
            // so failed_ tells which one happened.
            return !failed_;
        }
        case Next::Array:
            if (!enterArray()) return false;
            while (nextElement())
                if (!skipValue()) return false;
            return !failed_;
        case Next::String: {
            QByteArrayView raw;
            bool escaped = false;
            // The string is checked but neither copied nor unescaped.
            return scanString(&raw, &escaped);
        }
        default: {
            // A number is converted all the same: the document refuses the whole text for a
            // number no double holds, wherever it stands.
            QJsonValue ignored;
            return readScalar(&ignored);
        }
    }
}

bool JsonTextReader::atEnd() {
    skipSpace();
    // depth_ must be back at zero, so a text whose outer container was never closed is not
    // accepted.
    return !failed_ && depth_ == 0 && p_ == end_;
}

}  // namespace platform
