#pragma once

#include "platform/net/HTTPResponseSerializer.h"

// The reply serializer of the service's JSON API: a failing reply whose JSON body carries "Msg"
// becomes an error with that message as its domain and "Status" as its code, so screens can show
// the server's own words; a failing reply without any body becomes ("", -5).
class ZTHTTPResponseSerializer : public platform::HTTPResponseSerializer {
public:
    static std::shared_ptr<ZTHTTPResponseSerializer> serializer();

    QByteArray responseObject(const platform::HTTPResponse& response, const QByteArray& body,
                              std::optional<platform::Error>& error) override;
};
