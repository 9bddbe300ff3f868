#pragma once

// The field declarations of JSON models (see JsonModel.h for the declaration style and the
// reading rules). Include this in the source file that defines a model's jsonSchema().
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "platform/json/JsonModel.h"
#include "platform/json/JsonTextReader.h"
#include "platform/json/KeyMapper.h"

namespace platform {

enum class JsonPresence { Required, Optional, Ignored };
// How a value is written: as its own JSON type, or a boolean as the number 0 / 1 (replies that
// send flags as numbers, e.g. "RequirePayment": 1).
enum class JsonFormat { Plain, NumberAsBool };

// Reads and writes one member of a model object.
class JsonFieldAccess {
public:
    virtual ~JsonFieldAccess() = default;
    // Reads a present (non-null) value; false with `error` set when it cannot be converted.
    virtual bool read(JsonModel& model, const QJsonValue& value, const JsonKeyPath& path,
                      Error* error) const = 0;
    // Makes an optional field absent (a missing or null key).
    virtual void clear(JsonModel& model) const = 0;
    virtual bool isAbsent(const JsonModel& model) const = 0;
    virtual QJsonValue write(const JsonModel& model) const = 0;
    // Reads a present value straight from the text at the reader (the model's, a list's or a
    // text's in place; any other through its QJsonValue and read()). False when the reader or
    // the conversion fails: the reply is then read through its document, which decides.
    virtual bool readFromText(JsonModel& model, JsonTextReader& reader) const;
};

struct JsonField {
    QString name;  // the property name
    JsonPresence presence = JsonPresence::Required;
    std::shared_ptr<const JsonFieldAccess> access;  // null for ignored fields
};

class JsonSchema {
public:
    struct Entry {
        JsonField field;
        QString key;  // the JSON key, from the schema's key mapper
    };

    // A root schema (the plain model).
    JsonSchema(KeyMapper mapper, std::initializer_list<JsonField> fields);
    // A derived class's schema: the base's fields and key mapper, then `fields` (a field whose
    // name the base declares replaces the base's declaration in place).
    JsonSchema(const JsonSchema& base, std::initializer_list<JsonField> fields);
    JsonSchema(const JsonSchema& base, KeyMapper mapper, std::initializer_list<JsonField> fields);

    const KeyMapper& keyMapper() const { return mapper_; }
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(const QString& propertyName) const;

    bool read(JsonModel& model, const QJsonObject& object, const JsonKeyPath& path,
              Error* error) const;
    // The same from the object at the reader, read in place. False (the model partly filled)
    // for anything read() would refuse and for what the reader leaves to the document (a key
    // given twice, say): the caller then reads the document, which gives the same model or the
    // error read() gives.
    bool readFromText(JsonModel& model, JsonTextReader& reader) const;
    QJsonObject write(const JsonModel& model) const;

private:
    void add(std::initializer_list<JsonField> fields);
    // The entry read for the JSON key `key` (UTF-8), -1 when none (or only ignored ones).
    int entryForKey(QByteArrayView key) const;
    void keep();
    KeyMapper mapper_;
    std::vector<Entry> entries_;
    std::vector<QByteArray> utf8Keys_;
    // Read in place: at most 64 entries, each key read by one entry.
    bool readsText_ = true;
};

namespace json_detail {

Error makeError(qint64 code, const QString& keyPath, const QString& message);
// Sets a TypeMismatch error naming `path` and what was expected; returns false.
bool mismatch(const JsonKeyPath& path, const char* expected, Error* error);

bool readText(const QJsonValue& v, QString& out, const JsonKeyPath& path, Error* error);
bool readBool(const QJsonValue& v, bool& out, const JsonKeyPath& path, Error* error);
bool readDouble(const QJsonValue& v, double& out, const JsonKeyPath& path, Error* error);
// Whole numbers: into [min, max] of the member type.
bool readSigned(const QJsonValue& v, qint64& out, qint64 min, qint64 max, const JsonKeyPath& path,
                Error* error);
bool readUnsigned(const QJsonValue& v, quint64& out, quint64 max, const JsonKeyPath& path,
                  Error* error);
bool readDate(const QJsonValue& v, QDateTime& out, const JsonKeyPath& path, Error* error);
QJsonValue writeDate(const QDateTime& d);
QJsonValue writeUnsigned(quint64 v);

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};

// The conversion of one value type. `fmt` only matters for booleans.
template <class T, class Enable = void>
struct Codec {
    static_assert(sizeof(T) == 0, "no JSON conversion for this member type");
};

template <>
struct Codec<QString> {
    static bool read(const QJsonValue& v, QString& out, JsonFormat, const JsonKeyPath& p,
                     Error* e) {
        return readText(v, out, p, e);
    }
    static bool readFromText(JsonTextReader& r, QString& out) {
        if (r.next() != JsonTextReader::Next::String) {
            QJsonValue v;
            return r.readScalar(&v) && readText(v, out, JsonKeyPath{}, nullptr);
        }
        if (!r.readString(&out)) return false;
        if (out.isNull()) out = QStringLiteral("");
        return true;
    }
    static QJsonValue write(const QString& v, JsonFormat) {
        return QJsonValue(v.isNull() ? QStringLiteral("") : v);
    }
};

template <>
struct Codec<bool> {
    static bool read(const QJsonValue& v, bool& out, JsonFormat, const JsonKeyPath& p, Error* e) {
        return readBool(v, out, p, e);
    }
    static QJsonValue write(bool v, JsonFormat fmt) {
        return fmt == JsonFormat::NumberAsBool ? QJsonValue(v ? 1 : 0) : QJsonValue(v);
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const QJsonValue& v, T& out, JsonFormat, const JsonKeyPath& p, Error* e) {
        if constexpr (std::is_signed_v<T>) {
            qint64 n = 0;
            if (!readSigned(v, n, qint64(std::numeric_limits<T>::min()),
                            qint64(std::numeric_limits<T>::max()), p, e))
                return false;
            out = T(n);
        } else {
            quint64 n = 0;
            if (!readUnsigned(v, n, quint64(std::numeric_limits<T>::max()), p, e)) return false;
            out = T(n);
        }
        return true;
    }
    static QJsonValue write(T v, JsonFormat) {
        if constexpr (std::is_signed_v<T>) {
            return QJsonValue(qint64(v));
        } else {
            return writeUnsigned(quint64(v));
        }
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool read(const QJsonValue& v, T& out, JsonFormat, const JsonKeyPath& p, Error* e) {
        double d = 0;
        if (!readDouble(v, d, p, e)) return false;
        out = T(d);
        return true;
    }
    static QJsonValue write(T v, JsonFormat) { return QJsonValue(double(v)); }
};

template <>
struct Codec<QDateTime> {
    static bool read(const QJsonValue& v, QDateTime& out, JsonFormat, const JsonKeyPath& p,
                     Error* e) {
        return readDate(v, out, p, e);
    }
    static QJsonValue write(const QDateTime& v, JsonFormat) { return writeDate(v); }
};

template <>
struct Codec<QStringList> {
    static bool read(const QJsonValue& v, QStringList& out, JsonFormat, const JsonKeyPath& p,
                     Error* e) {
        if (!v.isArray()) return mismatch(p, "an array of texts", e);
        const QJsonArray array = v.toArray();
        out.clear();
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            QString s;
            if (!readText(array.at(i), s, JsonKeyPath{&p, nullptr, i}, e)) return false;
            out.push_back(s);
        }
        return true;
    }
    static bool readFromText(JsonTextReader& r, QStringList& out) {
        if (r.next() != JsonTextReader::Next::Array || !r.enterArray()) return false;
        out.clear();
        while (r.nextElement()) {
            QString s;
            if (!Codec<QString>::readFromText(r, s)) return false;
            out.push_back(std::move(s));
        }
        return !r.failed();
    }
    static QJsonValue write(const QStringList& v, JsonFormat) {
        return QJsonArray::fromStringList(v);
    }
};

template <class M>
struct Codec<std::shared_ptr<M>> {
    static_assert(std::is_base_of_v<JsonModel, M>, "a nested model derives from JsonModel");
    static bool read(const QJsonValue& v, std::shared_ptr<M>& out, JsonFormat, const JsonKeyPath& p,
                     Error* e) {
        if (!v.isObject()) return mismatch(p, "an object", e);
        auto m = std::make_shared<M>();
        if (!m->readJson(v.toObject(), p, e)) return false;
        out = std::move(m);
        return true;
    }
    static bool readFromText(JsonTextReader& r, std::shared_ptr<M>& out) {
        if (r.next() != JsonTextReader::Next::Object) return false;
        auto m = std::make_shared<M>();
        if (!m->schema().readFromText(*m, r)) return false;
        out = std::move(m);
        return true;
    }
    static QJsonValue write(const std::shared_ptr<M>& v, JsonFormat) {
        return v ? QJsonValue(v->toJsonObject()) : QJsonValue(QJsonValue::Null);
    }
};

template <class M>
struct Codec<QList<std::shared_ptr<M>>> {
    static bool read(const QJsonValue& v, QList<std::shared_ptr<M>>& out, JsonFormat fmt,
                     const JsonKeyPath& p, Error* e) {
        if (!v.isArray()) return mismatch(p, "an array of objects", e);
        const QJsonArray array = v.toArray();
        out.clear();
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            std::shared_ptr<M> item;
            if (!Codec<std::shared_ptr<M>>::read(array.at(i), item, fmt,
                                                 JsonKeyPath{&p, nullptr, i}, e))
                return false;
            out.push_back(std::move(item));
        }
        return true;
    }
    static bool readFromText(JsonTextReader& r, QList<std::shared_ptr<M>>& out) {
        if (r.next() != JsonTextReader::Next::Array || !r.enterArray()) return false;
        out.clear();
        while (r.nextElement()) {
            std::shared_ptr<M> item;
            if (!Codec<std::shared_ptr<M>>::readFromText(r, item)) return false;
            out.push_back(std::move(item));
        }
        return !r.failed();
    }
    static QJsonValue write(const QList<std::shared_ptr<M>>& v, JsonFormat fmt) {
        QJsonArray array;
        for (const auto& item : v) array.append(Codec<std::shared_ptr<M>>::write(item, fmt));
        return array;
    }
};

// The types read in place from the text (models, lists, texts).
template <class T>
concept ReadsFromText = requires(JsonTextReader& r, T& out) {
    Codec<T>::readFromText(r, out);
};

// A required member: the plain type.
template <class Owner, class M>
class RequiredAccess : public JsonFieldAccess {
public:
    RequiredAccess(M Owner::*member, JsonFormat fmt) : member_(member), fmt_(fmt) {}
    bool read(JsonModel& model, const QJsonValue& v, const JsonKeyPath& p,
              Error* e) const override {
        return Codec<M>::read(v, static_cast<Owner&>(model).*member_, fmt_, p, e);
    }
    bool readFromText(JsonModel& model, JsonTextReader& r) const override {
        if constexpr (ReadsFromText<M>) {
            return Codec<M>::readFromText(r, static_cast<Owner&>(model).*member_);
        } else {
            return JsonFieldAccess::readFromText(model, r);
        }
    }
    void clear(JsonModel& model) const override { static_cast<Owner&>(model).*member_ = M{}; }
    bool isAbsent(const JsonModel& model) const override {
        if constexpr (IsSharedPtr<M>::value) {
            return !(static_cast<const Owner&>(model).*member_);
        } else {
            return false;
        }
    }
    QJsonValue write(const JsonModel& model) const override {
        return Codec<M>::write(static_cast<const Owner&>(model).*member_, fmt_);
    }

private:
    M Owner::*member_;
    JsonFormat fmt_;
};

// An optional member: QString (null = absent), std::shared_ptr<M> (null = absent) or
// std::optional<T>.
template <class Owner, class M>
class OptionalAccess : public JsonFieldAccess {
    static_assert(std::is_same_v<M, QString> || IsSharedPtr<M>::value || IsStdOptional<M>::value,
                  "an optional field is a QString, a std::shared_ptr model or a std::optional");

public:
    OptionalAccess(M Owner::*member, JsonFormat fmt) : member_(member), fmt_(fmt) {}
    bool read(JsonModel& model, const QJsonValue& v, const JsonKeyPath& p,
              Error* e) const override {
        M& m = static_cast<Owner&>(model).*member_;
        if constexpr (IsStdOptional<M>::value) {
            typename M::value_type value{};
            if (!Codec<typename M::value_type>::read(v, value, fmt_, p, e)) return false;
            m = std::move(value);
            return true;
        } else if constexpr (IsSharedPtr<M>::value) {
            // A nested model that does not parse is only absent: the parent still parses.
            if (!Codec<M>::read(v, m, fmt_, p, nullptr)) m = nullptr;
            return true;
        } else {
            return Codec<M>::read(v, m, fmt_, p, e);
        }
    }
    bool readFromText(JsonModel& model, JsonTextReader& r) const override {
        M& m = static_cast<Owner&>(model).*member_;
        if constexpr (IsStdOptional<M>::value) {
            if constexpr (ReadsFromText<typename M::value_type>) {
                typename M::value_type value{};
                if (!Codec<typename M::value_type>::readFromText(r, value)) return false;
                m = std::move(value);
                return true;
            } else {
                return JsonFieldAccess::readFromText(model, r);
            }
        } else if constexpr (IsSharedPtr<M>::value) {
            // A value that is no object is only absent (read() says so); a nested model that
            // does not read in place is left to the document.
            if (r.next() != JsonTextReader::Next::Object)
                return JsonFieldAccess::readFromText(model, r);
            return Codec<M>::readFromText(r, m);
        } else {
            return Codec<M>::readFromText(r, m);
        }
    }
    void clear(JsonModel& model) const override { static_cast<Owner&>(model).*member_ = M{}; }
    bool isAbsent(const JsonModel& model) const override {
        const M& m = static_cast<const Owner&>(model).*member_;
        if constexpr (std::is_same_v<M, QString>) {
            return m.isNull();
        } else {
            return !m;
        }
    }
    QJsonValue write(const JsonModel& model) const override {
        const M& m = static_cast<const Owner&>(model).*member_;
        if constexpr (IsStdOptional<M>::value) {
            return Codec<typename M::value_type>::write(*m, fmt_);
        } else {
            return Codec<M>::write(m, fmt_);
        }
    }

private:
    M Owner::*member_;
    JsonFormat fmt_;
};

}  // namespace json_detail

// The field builders used in jsonSchema() definitions (`using namespace platform::json;`).
namespace json {

inline constexpr JsonFormat numberAsBool = JsonFormat::NumberAsBool;

template <class Owner, class M>
JsonField required(const char* name, M Owner::*member, JsonFormat fmt = JsonFormat::Plain) {
    static_assert(std::is_base_of_v<JsonModel, Owner>, "fields belong to a JsonModel class");
    return {QString::fromLatin1(name), JsonPresence::Required,
            std::make_shared<json_detail::RequiredAccess<Owner, M>>(member, fmt)};
}

template <class Owner, class M>
JsonField optional(const char* name, M Owner::*member, JsonFormat fmt = JsonFormat::Plain) {
    static_assert(std::is_base_of_v<JsonModel, Owner>, "fields belong to a JsonModel class");
    return {QString::fromLatin1(name), JsonPresence::Optional,
            std::make_shared<json_detail::OptionalAccess<Owner, M>>(member, fmt)};
}

// A property the application computes or sets itself; never read from or written to JSON.
inline JsonField ignored(const char* name) {
    return {QString::fromLatin1(name), JsonPresence::Ignored, nullptr};
}

}  // namespace json
}  // namespace platform

// Defines Class::jsonSchema(): the schema made once, on first use, from the arguments after the
// class, which are those of a JsonSchema constructor (the base's schema, a key mapper where it
// changes, the fields in braces). The field builders are in scope, and M names the class:
//
//     PLATFORM_JSON_SCHEMA(Account, Envelope::jsonSchema(),
//                          {
//                              optional("nickname", &M::nickname),
//                              required("labels", &M::labels),
//                          })
#define PLATFORM_JSON_SCHEMA(Class, ...)                    \
    const ::platform::JsonSchema& Class::jsonSchema() {     \
        using namespace ::platform::json;                   \
        using M [[maybe_unused]] = Class;                   \
        static const ::platform::JsonSchema s(__VA_ARGS__); \
        return s;                                           \
    }
