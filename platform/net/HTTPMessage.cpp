/*
 * Header lookup for requests and responses, sharing one case-insensitive scan, plus reduction of
 * Content-Type to its bare media type.
 */
#include "platform/net/HTTPRequest.h"
#include "platform/net/HTTPResponse.h"

namespace platform {
namespace {
// Returns the first matching entry's value, so an absent header and an empty one both give an
// empty array.
QByteArray findHeader(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}
}  // namespace

QByteArray HTTPRequest::headerValue(const QByteArray& name) const {
    return findHeader(headers, name);
}

QByteArray HTTPResponse::headerValue(const QByteArray& name) const {
    return findHeader(headers, name);
}

QByteArray HTTPResponse::mimeType() const {
    QByteArray type = headerValue("Content-Type");
    // "Text/HTML; charset=UTF-8" becomes "text/html"; with no Content-Type the result is empty.
    const int semicolon = type.indexOf(';');
    if (semicolon >= 0) type.truncate(semicolon);
    return type.trimmed().toLower();
}

}  // namespace platform
