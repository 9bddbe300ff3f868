#pragma once

#include "platform/net/ResponseSerializer.h"

namespace platform {

// The domain and code of the error for a reply whose HTTP status is outside 200-299.
inline const QString kHTTPResponseSerializerErrorDomain =
    QStringLiteral("HTTPResponseSerializerErrorDomain");
constexpr qint64 kUnacceptableStatusCode = -1011;

// The plain serializer: any content type, the raw body bytes passed on, and a status outside
// 200-299 rejected with an error that keeps the body (kFailingResponseDataKey), the status
// (kFailingResponseStatusKey), the URL and a description ("NSLocalizedDescription").
class HTTPResponseSerializer : public ResponseSerializer {
public:
    QByteArray responseObject(const HTTPResponse& response, const QByteArray& body,
                              std::optional<Error>& error) override;

    static bool isAcceptableStatus(int statusCode) {
        return statusCode >= 200 && statusCode <= 299;
    }
};

}  // namespace platform
