#pragma once

// Reads JSON text in place, value by value, so that a model can be filled straight from a reply's
// bytes without a document in between (see json_detail::readStraight in JsonModel.h).
//
// It takes only what it is sure to read as QJsonDocument does: a well-formed text in UTF-8 whose
// strings hold no escaped surrogate and no noncharacter, whose numbers are written as JSON writes
// them and whose nesting stays within kMaxDepth. Anything else makes its calls answer false, and
// the caller reads the text with QJsonDocument instead, which decides (the same value, or the
// same error).
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>
#include <cstdint>

namespace platform {

class JsonTextReader {
public:
    static constexpr int kMaxDepth = 64;

    enum class Next { Object, Array, String, Number, True, False, Null, Other };

    explicit JsonTextReader(QByteArrayView text);

    // What the next value is (white space skipped); nothing is consumed.
    Next next();

    // Enters the object or array that comes next.
    bool enterObject();
    bool enterArray();
    // The next member of the object entered last: true with its key (the raw bytes between the
    // quotes, valid UTF-8 without escapes) and the reader at its value; false at the object's end
    // (consumed), and `failed()` then tells whether the text was unreadable.
    bool nextMember(QByteArrayView* key);
    // The same for an element of the array entered last.
    bool nextElement();

    // Reads the string that comes next.
    bool readString(QString* out);
    // Reads a string, number, true, false or null as QJsonDocument would give it (an object or an
    // array fails: no field takes one but a model or a list, which are read in place).
    bool readScalar(QJsonValue* out);
    // Goes past the next value, checking it as it goes.
    bool skipValue();
    // Only white space is left.
    bool atEnd();

    bool failed() const { return failed_; }

private:
    bool fail();
    void skipSpace();
    // Past a string's closing quote; `raw` gets its bytes when it holds no escape (`escaped`
    // tells). Checks the UTF-8 and the escapes.
    bool scanString(QByteArrayView* raw, bool* escaped);
    bool scanNumber(QByteArrayView* text, bool* whole);
    // Reads the number that comes next as the document keeps it; fails on one it refuses.
    bool readNumber(QJsonValue* out);
    bool literal(const char* word, int length);
    bool enter(char open);
    bool leave(char close);

    const char* p_;
    const char* end_;
    int depth_ = 0;
    // Per open container: no member or element read yet.
    uint64_t fresh_ = 0;
    bool failed_ = false;
};

}  // namespace platform
