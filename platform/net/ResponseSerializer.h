#pragma once

#include <QByteArray>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/net/HTTPResponse.h"

namespace platform {

// Turns a reply that reached the client (any HTTP status) into the body handed to the success
// callback. Setting `error` sends the task to the failure callback with that error instead.
// Transport failures never reach a serializer.
class ResponseSerializer {
public:
    virtual ~ResponseSerializer() = default;
    // `body` is empty when the reply had none. `error` comes in empty.
    virtual QByteArray responseObject(const HTTPResponse& response, const QByteArray& body,
                                      std::optional<Error>& error) = 0;
};

}  // namespace platform
