#pragma once

// The JSON model mapper. A model class declares its fields once (property name, member,
// presence) together with its key mapper; one generic reader and writer does the rest.
//
// Declaring a model (header):
//
//     class Account : public Envelope {
//         PLATFORM_JSON_MODEL(Account)
//         QString nickname;                      // optional text: null QString = absent
//         std::optional<qint64> gender;          // optional number: nullopt = absent
//         std::shared_ptr<School> school;      // optional model: nullptr = absent
//         platform::ModelList<Label> labels;   // required array of models
//         QImage avatarImage;                    // set by the application only
//         std::optional<bool> requirePayment;
//     };
//
// and its fields, once (source file, with JsonSchema.h). The argument after the class is the base
// class's schema, whose fields and key mapper are inherited; a key mapper given after it replaces
// the inherited one:
//
//     PLATFORM_JSON_SCHEMA(Account, Envelope::jsonSchema(),
//                          {
//                              optional("nickname", &M::nickname),
//                              optional("gender", &M::gender),
//                              optional("school", &M::school),
//                              required("labels", &M::labels),
//                              ignored("avatarImage"),              // never read or written
//                              optional("requirePayment", &M::requirePayment, numberAsBool),
//                          })
//
// A root model passes `platform::JsonModel::jsonSchema(), platform::KeyMapper::...(), {...}`.
// A field redeclared by a derived class (same property name) replaces the base's declaration.
//
// Member types: QString (text), qint32 / qint64 / quint64 (any integral type), double, bool,
// QDateTime (date), std::shared_ptr<M> (nested model), QList<std::shared_ptr<M>> (array of
// models, `platform::ModelList<M>`), QStringList (array of texts).
// Presence of optional fields: a text is absent when it is a null QString (the empty text "" is
// present), a nested model when its pointer is null, anything else is held in std::optional<T>.
// Required fields hold the plain type.
//
// Reading (lenient, as a JSON mapper usually is):
// - a JSON null counts as absent; a missing or null required key fails the whole model, at any
//   depth, with an Error in kJsonModelErrorDomain whose message names the key path
//   ("Items[2].Author.Nickname");
// - numbers given as texts ("12") convert to numeric fields, numbers given for text fields become
//   their decimal text, numbers convert to booleans (non-zero is true) and texts "true"/"false"/
//   "yes"/"no"/"1"/"0" too;
// - dates read ISO 8601 ("2015-09-01T08:00:00+08:00", "...+0800", "...Z", with or without
//   milliseconds, or without an offset as local time), "yyyy-MM-dd HH:mm:ss" (local time) and
//   a number of seconds since 1970; they are written as ISO 8601 with their UTC offset;
// - an optional nested model that is missing or does not parse is absent and does not fail its
//   parent; a required one that fails fails the parent; an array that is present must parse
//   element by element (optional or not);
// - a value that cannot be converted at all (an object for a number) fails with a type mismatch.
//
// Models are shared, mutable objects held in std::shared_ptr:
//
//     platform::Error error;
//     auto context = platform::fromJson<Context>(replyBytes, &error);   // nullptr on failure
//     QString text = platform::toJsonString(context);
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <type_traits>

#include "platform/foundation/Error.h"

namespace platform {

class JsonSchema;

// Where a value sits inside a reply, as a chain of keys and array indexes on the stack; it is
// turned into text ("Items[2].From") only when an error names it.
struct JsonKeyPath {
    const JsonKeyPath* parent = nullptr;
    const QString* key = nullptr;  // set for an object member
    qsizetype index = -1;          // set for an array element
    QString toString() const;
};

inline const QString kJsonModelErrorDomain = QStringLiteral("JSONModelErrorDomain");
namespace JsonModelError {
constexpr qint64 InvalidData = 1;   // not JSON, or not a JSON object
constexpr qint64 MissingKey = 2;    // a required key is missing or null
constexpr qint64 TypeMismatch = 3;  // a value that cannot be converted to its field's type
}  // namespace JsonModelError
// User-info keys of a mapper error: the key path and the developer's message naming what failed
// (English, for the log). Its description (kLocalizedDescriptionKey) is the sentence a person
// reads, kUnreadableDataText.
inline const QString kJsonModelKeyPathKey = QStringLiteral("kJSONModelKeyPath");
inline const QString kJsonModelMessageKey = kDebugMessageKey;
inline const QString kUnreadableDataText = QStringLiteral("服务器返回的数据无法识别");

template <class M>
using ModelList = QList<std::shared_ptr<M>>;

class JsonModel {
public:
    virtual ~JsonModel() = default;

    // The schema of the plain model: no fields, property names used as keys.
    static const JsonSchema& jsonSchema();
    virtual const JsonSchema& schema() const { return jsonSchema(); }

    // Fills this model's fields from `object`. On failure returns false, sets `error` and leaves
    // the model partly filled (callers drop it).
    bool readJson(const QJsonObject& object, Error* error = nullptr);
    // As above, for an object nested at `path` inside its reply (named in error messages).
    bool readJson(const QJsonObject& object, const JsonKeyPath& path, Error* error);

    QJsonObject toJsonObject() const;
    QVariantMap toMap() const;
    // Compact JSON text.
    QString toJsonString() const;
    QByteArray toJsonData() const;
};

// Puts the schema accessors into a model class. Members declared after it are public.
#define PLATFORM_JSON_MODEL(Class)                          \
public:                                                     \
    using JsonSelf = Class;                                 \
    static const ::platform::JsonSchema& jsonSchema();      \
    const ::platform::JsonSchema& schema() const override { \
        return jsonSchema();                                \
    }                                                       \
                                                            \
public:

namespace json_detail {
// The JSON object in `bytes`; false with an InvalidData error when it is not JSON or not an object.
bool parseObject(const QByteArray& bytes, QJsonObject* object, Error* error);
// Reads the JSON object in `bytes` straight into `model` (no document in between): true when the
// model is read whole, exactly as from the document. False for anything else (a failure, or text
// the in-place reader leaves to the document), the model then partly filled.
bool readStraight(const QByteArray& bytes, JsonModel& model);
}  // namespace json_detail

template <class T>
std::shared_ptr<T> fromJsonObject(const QJsonObject& object, Error* error = nullptr) {
    static_assert(std::is_base_of_v<JsonModel, T>, "a model derives from platform::JsonModel");
    auto model = std::make_shared<T>();
    if (!model->readJson(object, error)) return nullptr;
    return model;
}

// A model from a reply body. nullptr (and `error` set) when the body is not a JSON object or a
// required field is missing. `parsed`, when given, gets the body's object whenever the body is
// read through its document (always when it holds one and the model is not read).
template <class T>
std::shared_ptr<T> fromJson(const QByteArray& bytes, Error* error = nullptr,
                            QJsonObject* parsed = nullptr) {
    // Straight from the text when it reads there whole; through the document otherwise, which
    // gives the same model or says what is wrong.
    if (auto model = std::make_shared<T>(); json_detail::readStraight(bytes, *model)) return model;
    QJsonObject object;
    if (!json_detail::parseObject(bytes, &object, error)) return nullptr;
    if (parsed) *parsed = object;
    return fromJsonObject<T>(object, error);
}

template <class T>
std::shared_ptr<T> fromJsonString(const QString& text, Error* error = nullptr) {
    return fromJson<T>(text.toUtf8(), error);
}

template <class T>
std::shared_ptr<T> fromMap(const QVariantMap& map, Error* error = nullptr) {
    return fromJsonObject<T>(QJsonObject::fromVariantMap(map), error);
}

inline QVariantMap toMap(const JsonModel& model) {
    return model.toMap();
}
inline QString toJsonString(const JsonModel& model) {
    return model.toJsonString();
}
// An absent model writes as an empty map / "null".
template <class T>
QVariantMap toMap(const std::shared_ptr<T>& model) {
    return model ? model->toMap() : QVariantMap();
}
template <class T>
QString toJsonString(const std::shared_ptr<T>& model) {
    return model ? model->toJsonString() : QStringLiteral("null");
}

}  // namespace platform
