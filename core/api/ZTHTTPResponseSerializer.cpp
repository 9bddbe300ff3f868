#include "core/api/ZTHTTPResponseSerializer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/foundation/Log.h"

using platform::Error;

std::shared_ptr<ZTHTTPResponseSerializer> ZTHTTPResponseSerializer::serializer() {
    return std::make_shared<ZTHTTPResponseSerializer>();
}

QByteArray ZTHTTPResponseSerializer::responseObject(const platform::HTTPResponse& response,
                                                    const QByteArray& body,
                                                    std::optional<Error>& error) {
    QByteArray result = HTTPResponseSerializer::responseObject(response, body, error);
    if (!error) return result;

    const QVariantMap original{{QStringLiteral("orginal"), QVariant::fromValue(*error)}};
    if (body.isEmpty()) {
        // The empty domain names nothing a person could read: the status goes along, so the
        // error reads as what happened.
        QVariantMap info = original;
        info.insert(platform::kFailingResponseStatusKey, response.statusCode);
        error = Error(QStringLiteral(""), -5, info);
        return body;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    platform::log(QString::fromUtf8(doc.isNull() ? body : doc.toJson(QJsonDocument::Compact)));
    if (doc.isObject()) {
        const QJsonObject obj = doc.object();
        const QJsonValue msg = obj.value(QStringLiteral("Msg"));
        // A message that is no text (null, an object...) says nothing: the client's own error
        // stays, readable, instead of an empty one.
        if (msg.isString() || msg.isDouble()) {
            const QString domain =
                msg.isString() ? msg.toString() : QString::number(msg.toDouble());
            const qint64 code = obj.value(QStringLiteral("Status")).toVariant().toLongLong();
            error = Error(domain, code, original);
        }
    }
    return body;
}
