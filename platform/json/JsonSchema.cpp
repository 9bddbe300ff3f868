/*
 * Turns a model's declared fields into JSON keys and moves values between model objects and JSON
 * through each field's access object. The constructors build the entries with add() and then call
 * keep(), which caches each key as UTF-8 and decides whether objects can be read straight from
 * text. read() walks the entries against a QJsonObject. readFromText() walks the members of the
 * text instead and returns false whenever the caller should fall back to the document. write()
 * emits the entries that are neither ignored nor absent. The json_detail helpers convert loosely
 * typed values: numbers given as text, flags given as numbers, and whole numbers checked against
 * the member type's range.
 */
#include "platform/json/JsonSchema.h"

#include <QTimeZone>
#include <cmath>

namespace platform {

// Builds a root schema. The entry order is the order of `fields`.
JsonSchema::JsonSchema(KeyMapper mapper, std::initializer_list<JsonField> fields)
    : mapper_(mapper) {
    add(fields);
    // utf8Keys_ and readsText_ are derived from entries_, so keep() must run after every change to
    // entries_ or both go stale.
    keep();
}

JsonSchema::JsonSchema(const JsonSchema& base, std::initializer_list<JsonField> fields)
    : JsonSchema(base, base.mapper_, fields) {}

// Every inherited entry is keyed again with this schema's mapper. add() then replaces a base entry
// of the same name in its own place, so the base order is kept.
JsonSchema::JsonSchema(const JsonSchema& base, KeyMapper mapper,
                       std::initializer_list<JsonField> fields)
    : mapper_(mapper) {
    entries_.reserve(base.entries_.size() + fields.size());
    // The class's own mapper names every field, the inherited ones included.
    for (const Entry& e : base.entries_)
        entries_.push_back({e.field, mapper_.jsonKey(e.field.name)});
    add(fields);
    keep();
}

// readsText_ stays true only when there are at most 64 entries and no two non-ignored entries
// share a key. The 64 limit exists because readFromText() gives each entry one bit of a uint64. If
// two property names map to the same key, readFromText() always returns false.
void JsonSchema::keep() {
    utf8Keys_.clear();
    for (const Entry& e : entries_) utf8Keys_.push_back(e.key.toUtf8());
    readsText_ = entries_.size() <= 64;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].field.presence == JsonPresence::Ignored) continue;
        for (size_t j = i + 1; j < entries_.size(); ++j)
            if (entries_[j].field.presence != JsonPresence::Ignored &&
                entries_[j].key == entries_[i].key)
                readsText_ = false;
    }
}

// Indices match entries_ because keep() fills utf8Keys_ in the same order. The first non-ignored
// match wins; keep() rules out a second one whenever readsText_ is true.
int JsonSchema::entryForKey(QByteArrayView key) const {
    for (size_t i = 0; i < utf8Keys_.size(); ++i)
        if (entries_[i].field.presence != JsonPresence::Ignored &&
            QByteArrayView(utf8Keys_[i]) == key)
            return int(i);
    return -1;
}

// A name that is already present, whether from the base or earlier in the same list, is
// overwritten in place. A name declared twice therefore keeps the later declaration at the earlier
// position.
void JsonSchema::add(std::initializer_list<JsonField> fields) {
    for (const JsonField& f : fields) {
        Entry entry{f, mapper_.jsonKey(f.name)};
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.field.name == f.name; });
        if (it != entries_.end()) {
            *it = std::move(entry);
        } else {
            entries_.push_back(std::move(entry));
        }
    }
}

// Ignored entries are found too. The pointer refers into entries_.
const JsonSchema::Entry* JsonSchema::find(const QString& propertyName) const {
    for (const Entry& e : entries_)
        if (e.field.name == propertyName) return &e;
    return nullptr;
}

// Members of `object` that no entry names are skipped. The first failure stops the loop and leaves
// the model partly filled.
bool JsonSchema::read(JsonModel& model, const QJsonObject& object, const JsonKeyPath& path,
                      Error* error) const {
    for (const Entry& e : entries_) {
        if (e.field.presence == JsonPresence::Ignored) continue;
        const QJsonValue v = object.value(e.key);
        // `here` points at `path` and `e.key`, so it is valid only within this iteration.
        const JsonKeyPath here{&path, &e.key, -1};
        // A null is treated like a missing key. A required field fails with MissingKey, and an
        // optional field is cleared.
        if (v.isUndefined() || v.isNull()) {
            if (e.field.presence == JsonPresence::Required) {
                if (error) {
                    const QString keyPath = here.toString();
                    *error = json_detail::makeError(
                        JsonModelError::MissingKey, keyPath,
                        QStringLiteral("required key \"%1\" is missing").arg(keyPath));
                }
                return false;
            }
            e.field.access->clear(model);
            continue;
        }
        if (!e.field.access->read(model, v, here, error)) return false;
    }
    return true;
}

// Fails at once when keep() ruled out reading in place or the reader is not at an object. Any
// false may leave the model partly filled.
bool JsonSchema::readFromText(JsonModel& model, JsonTextReader& reader) const {
    if (!readsText_ || !reader.enterObject()) return false;
    // Bit i stands for entry i; for example, entry 3 is bit 8. `seen` marks keys met, and
    // `present` marks keys with a non-null value that was read.
    uint64_t seen = 0;
    uint64_t present = 0;
    QByteArrayView key;
    while (reader.nextMember(&key)) {
        const int i = entryForKey(key);
        if (i < 0) {
            if (!reader.skipValue()) return false;
            continue;
        }
        const uint64_t bit = uint64_t(1) << i;
        // Which of two values of one key counts is the document's to say.
        if (seen & bit) return false;
        seen |= bit;
        // A null counts as absent.
        if (reader.next() == JsonTextReader::Next::Null) {
            if (!reader.skipValue()) return false;
            continue;
        }
        if (!entries_[size_t(i)].field.access->readFromText(model, reader)) return false;
        present |= bit;
    }
    // The member loop also ends on a reader error, so failed() separates an error from the end of
    // the object.
    if (reader.failed()) return false;
    // This gives what read() gives for missing keys. A required field fails, which leaves the
    // error to the document read, and an optional field is cleared.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.field.presence == JsonPresence::Ignored || (present & (uint64_t(1) << i))) continue;
        if (e.field.presence == JsonPresence::Required) return false;
        e.field.access->clear(model);
    }
    return true;
}

// The value is read with an empty path and no error, since any failure here only sends the caller
// back to the document.
bool JsonFieldAccess::readFromText(JsonModel& model, JsonTextReader& reader) const {
    QJsonValue v;
    if (!reader.readScalar(&v)) return false;
    return read(model, v, JsonKeyPath{}, nullptr);
}

// Absent means a null QString, an empty std::optional or a null shared_ptr, the last also for
// required members. The key order is QJsonObject's own, not the entry order.
QJsonObject JsonSchema::write(const JsonModel& model) const {
    QJsonObject object;
    for (const Entry& e : entries_) {
        if (e.field.presence == JsonPresence::Ignored) continue;
        if (e.field.access->isAbsent(model)) continue;
        object.insert(e.key, e.field.access->write(model));
    }
    return object;
}

namespace json_detail {
namespace {

// Both powers of two are exact in a double. Truncated values in [-2^63, 2^63) convert to qint64
// without overflow.
constexpr double kTwo63 = 9223372036854775808.0;   // 2^63
constexpr double kTwo64 = 18446744073709551616.0;  // 2^64

// Range errors reuse the TypeMismatch code and differ only in their message.
bool outOfRange(const JsonKeyPath& path, Error* error) {
    if (error) {
        const QString keyPath = path.toString();
        *error = makeError(JsonModelError::TypeMismatch, keyPath,
                           QStringLiteral("value of \"%1\" is out of range").arg(keyPath));
    }
    return false;
}

// A JSON number or a numeric text as a double; false when it is neither.
bool numberOf(const QJsonValue& v, double& out) {
    // A boolean counts as 1 or 0, and text is trimmed, so " 42 " gives 42. Text that does not
    // parse, or parses to a non-finite value, is refused.
    if (v.isDouble()) {
        out = v.toDouble();
        return true;
    }
    if (v.isBool()) {
        out = v.toBool() ? 1 : 0;
        return true;
    }
    if (v.isString()) {
        bool ok = false;
        out = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(out);
    }
    return false;
}

}  // namespace

Error makeError(qint64 code, const QString& keyPath, const QString& message) {
    QVariantMap info{{kJsonModelMessageKey, message},
                     {kLocalizedDescriptionKey, kUnreadableDataText}};
    // The key path is recorded only when it is non-empty.
    if (!keyPath.isEmpty()) info.insert(kJsonModelKeyPathKey, keyPath);
    return Error(kJsonModelErrorDomain, code, info);
}

bool mismatch(const JsonKeyPath& path, const char* expected, Error* error) {
    if (error) {
        const QString keyPath = path.toString();
        *error = makeError(JsonModelError::TypeMismatch, keyPath,
                           QStringLiteral("value of \"%1\" is not %2")
                               .arg(keyPath, QString::fromLatin1(expected)));
    }
    return false;
}

// Numbers become text: 12.0 gives "12", 0.5 gives "0.5", and 1e20 takes the shortest double form.
// Arrays and objects fail.
bool readText(const QJsonValue& v, QString& out, const JsonKeyPath& path, Error* error) {
    if (v.isString()) {
        out = v.toString();
        // "" is a present text: keep it apart from the null QString that means absent.
        if (out.isNull()) out = QStringLiteral("");
        return true;
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < kTwo63) {
            out = QString::number(v.toInteger(qint64(d)));
        } else {
            out = QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        return true;
    }
    if (v.isBool()) {
        out = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    }
    return mismatch(path, "a text", error);
}

// Any non-zero number is true. Text is matched case-insensitively against true/yes/false/no, and
// otherwise read as a number, so "0" gives false and "2" gives true.
bool readBool(const QJsonValue& v, bool& out, const JsonKeyPath& path, Error* error) {
    if (v.isBool()) {
        out = v.toBool();
        return true;
    }
    if (v.isDouble()) {
        out = v.toDouble() != 0;
        return true;
    }
    if (v.isString()) {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true" || s == u"yes") {
            out = true;
            return true;
        }
        if (s == u"false" || s == u"no") {
            out = false;
            return true;
        }
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok) {
            out = d != 0;
            return true;
        }
    }
    return mismatch(path, "a boolean", error);
}

bool readDouble(const QJsonValue& v, double& out, const JsonKeyPath& path, Error* error) {
    if (numberOf(v, out)) return true;
    return mismatch(path, "a number", error);
}

// Fractions are truncated toward zero, so "-3.9" gives -3. The result must then fit [min, max];
// for example, 200 fails for a qint8 member.
bool readSigned(const QJsonValue& v, qint64& out, qint64 min, qint64 max, const JsonKeyPath& path,
                Error* error) {
    qint64 n = 0;
    if (v.isString()) {
        // Whole-number text first, so large ids keep every digit.
        bool ok = false;
        // A whole-number text such as "9007199254740993" keeps digits that a double would round.
        n = v.toString().trimmed().toLongLong(&ok);
        if (!ok) {
            double d = 0;
            if (!numberOf(v, d)) return mismatch(path, "a number", error);
            d = std::trunc(d);
            if (d < -kTwo63 || d >= kTwo63) return outOfRange(path, error);
            n = qint64(d);
        }
    } else {
        double d = 0;
        if (!numberOf(v, d)) return mismatch(path, "a number", error);
        d = std::trunc(d);
        if (d < -kTwo63 || d >= kTwo63) return outOfRange(path, error);
        // Integers are kept exactly by the JSON reader; toInteger gives them without rounding.
        n = v.isDouble() ? v.toInteger(qint64(d)) : qint64(d);
    }
    if (n < min || n > max) return outOfRange(path, error);
    out = n;
    return true;
}

// Non-text values and text that is not a whole number go through numberOf(). Negative values fail
// as out of range.
bool readUnsigned(const QJsonValue& v, quint64& out, quint64 max, const JsonKeyPath& path,
                  Error* error) {
    quint64 n = 0;
    bool ok = false;
    if (v.isString()) n = v.toString().trimmed().toULongLong(&ok);
    if (!ok) {
        double d = 0;
        if (!numberOf(v, d)) return mismatch(path, "a number", error);
        d = std::trunc(d);
        if (d < 0 || d >= kTwo64) return outOfRange(path, error);
        // Only JSON numbers below 2^63 go through toInteger(). Larger values and numeric text come
        // from the double, so they are only as exact as a double.
        if (d < kTwo63 && v.isDouble()) {
            n = quint64(v.toInteger(qint64(d)));
        } else {
            n = quint64(d);
        }
    }
    if (n > max) return outOfRange(path, error);
    out = n;
    return true;
}

// A number is taken as seconds since the epoch in UTC, rounded to milliseconds, so 1.5 gives 1500
// ms. Text is tried as ISO with milliseconds, then as "yyyy-MM-dd HH:mm:ss".
bool readDate(const QJsonValue& v, QDateTime& out, const JsonKeyPath& path, Error* error) {
    if (v.isDouble()) {
        out = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(v.toDouble() * 1000.0)),
                                             QTimeZone::utc());
        return true;
    }
    if (v.isString()) {
        const QString s = v.toString().trimmed();
        QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!d.isValid()) d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (d.isValid()) {
            out = d;
            return true;
        }
    }
    return mismatch(path, "a date", error);
}

// An invalid date is written as null. Converting to its own offset makes the ISO text carry that
// offset, and milliseconds are written only when non-zero.
QJsonValue writeDate(const QDateTime& d) {
    if (!d.isValid()) return QJsonValue(QJsonValue::Null);
    const QDateTime withOffset = d.toOffsetFromUtc(d.offsetFromUtc());
    return withOffset.toString(withOffset.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
}

// Values above qint64's maximum are written as a double and may round. For example, 2^64-1 becomes
// 2^64.
QJsonValue writeUnsigned(quint64 v) {
    if (v <= quint64(std::numeric_limits<qint64>::max())) return QJsonValue(qint64(v));
    return QJsonValue(double(v));
}

}  // namespace json_detail
}  // namespace platform
