/*
 * Every read and write goes through the schema the model's virtual schema() returns, so a derived
 * model's fields are used even when called through a JsonModel reference. The object, map, text
 * and byte forms all derive from toJsonObject(). Reply bytes reach a model by one of two paths:
 * readStraight reads the text in place, and parseObject builds the document that the fallback path
 * reads.
 */
#include "platform/json/JsonModel.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "platform/json/JsonSchema.h"

namespace platform {

// Built from the root down, e.g. key "Items", then index 2, then key "Author" gives
// "Items[2].Author"; an index at the root gives "[2]".
QString JsonKeyPath::toString() const {
    QString head = parent ? parent->toString() : QString();
    if (key) return head.isEmpty() ? *key : head + QLatin1Char('.') + *key;
    if (index >= 0) return head + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    return head;
}

// Built once on first use: identity keys and no fields.
const JsonSchema& JsonModel::jsonSchema() {
    static const JsonSchema s(KeyMapper::identity(), {});
    return s;
}

bool JsonModel::readJson(const QJsonObject& object, Error* error) {
    return readJson(object, JsonKeyPath{}, error);
}

bool JsonModel::readJson(const QJsonObject& object, const JsonKeyPath& path, Error* error) {
    return schema().read(*this, object, path, error);
}

QJsonObject JsonModel::toJsonObject() const {
    return schema().write(*this);
}

QVariantMap JsonModel::toMap() const {
    return toJsonObject().toVariantMap();
}

QString JsonModel::toJsonString() const {
    return QString::fromUtf8(toJsonData());
}

QByteArray JsonModel::toJsonData() const {
    return QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact);
}

namespace json_detail {

// On failure `object` is left untouched.
bool parseObject(const QByteArray& bytes, QJsonObject* object, Error* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = makeError(JsonModelError::InvalidData, QString(),
                               QStringLiteral("the data is not valid JSON: %1 at offset %2")
                                   .arg(parseError.errorString())
                                   .arg(parseError.offset));
        return false;
    }
    if (!doc.isObject()) {
        if (error)
            *error = makeError(JsonModelError::InvalidData, QString(),
                               QStringLiteral("the data is not a JSON object"));
        return false;
    }
    *object = doc.object();
    return true;
}

bool readStraight(const QByteArray& bytes, JsonModel& model) {
    JsonTextReader reader(bytes);
    // Succeeds only when the reader has consumed the whole text, so text left over sends the
    // caller to the document path.
    return model.schema().readFromText(model, reader) && reader.atEnd();
}

}  // namespace json_detail
}  // namespace platform
