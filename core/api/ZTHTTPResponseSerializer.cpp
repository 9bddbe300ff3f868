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
        error = Error(QStringLiteral(""), -5, original);
        return body;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    platform::log(QString::fromUtf8(doc.isNull() ? body : doc.toJson(QJsonDocument::Compact)));
    if (doc.isObject()) {
        const QJsonObject obj = doc.object();
        if (obj.contains(QStringLiteral("Msg"))) {
            const QJsonValue msg = obj.value(QStringLiteral("Msg"));
            const QString domain = msg.isString()   ? msg.toString()
                                   : msg.isDouble() ? QString::number(msg.toDouble())
                                                    : QString();
            const qint64 code = obj.value(QStringLiteral("Status")).toVariant().toLongLong();
            error = Error(domain, code, original);
        }
    }
    return body;
}
