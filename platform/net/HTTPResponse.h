#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

namespace platform {

// The head of an HTTP reply. statusCode is 0 while no reply has arrived (and stays 0 for a
// transport failure).
struct HTTPResponse {
    int statusCode = 0;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The value of a header, compared without regard to case; empty when absent.
    QByteArray headerValue(const QByteArray& name) const;
    // The media type of "Content-Type" without its parameters, in lower case.
    QByteArray mimeType() const;
};

}  // namespace platform
