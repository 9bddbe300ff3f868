/*
 * The plain serializer passes the body through unchanged and reports an error only when the status
 * falls outside 200-299.
 */
#include "platform/net/HTTPResponseSerializer.h"

#include "platform/net/URLErrors.h"

namespace platform {

QByteArray HTTPResponseSerializer::responseObject(const HTTPResponse& response,
                                                  const QByteArray& body,
                                                  std::optional<Error>& error) {
    // A 404 sets error to code -1011 with the body, 404, the URL and a description naming the
    // status. An acceptable status leaves error as it was.
    if (!isAcceptableStatus(response.statusCode)) {
        QVariantMap info;
        info.insert(kFailingResponseDataKey, body);
        info.insert(kFailingResponseStatusKey, response.statusCode);
        info.insert(kFailingURLStringKey, response.url.toString());
        info.insert(kLocalizedDescriptionKey,
                    QStringLiteral("请求失败（%1）").arg(response.statusCode));
        error = Error(kHTTPResponseSerializerErrorDomain, kUnacceptableStatusCode, info);
    }
    return body;
}

}  // namespace platform
