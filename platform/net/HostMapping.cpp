/*
 * Keeps a process-wide, ordered list of domain-to-address mappings and rewrites the URLs whose
 * host falls under one of them. The first matching entry wins.
 */
#include "platform/net/HostMapping.h"

#include <QList>
#include <QPair>

namespace platform::net {
namespace {

QList<QPair<QString, QString>>& mappings() {
    static QList<QPair<QString, QString>> list;
    return list;
}

}  // namespace

void mapDomainToAddress(const QString& domainIn, const QString& address) {
    // " .Example.COM" becomes "example.com". An empty result or an empty address stores nothing,
    // and repeats are appended rather than replacing.
    QString domain = domainIn.trimmed().toLower();
    while (domain.startsWith('.')) domain.remove(0, 1);
    if (domain.isEmpty() || address.isEmpty()) return;
    mappings().append({domain, address});
}

void clearDomainMappings() {
    mappings().clear();
}

QUrl mappedURL(const QUrl& url, QByteArray* hostHeader) {
    const QString host = url.host().toLower();
    for (const auto& [domain, address] : mappings()) {
        // Matches the domain or a subdomain: "api.example.com" falls under "example.com", but
        // "badexample.com" does not.
        if (host != domain && !host.endsWith('.' + domain)) continue;
        QUrl target(url);
        target.setHost(address);
        // Written only on a match, with an explicit port kept, e.g. "example.com:8080".
        if (hostHeader) {
            *hostHeader = url.host(QUrl::FullyEncoded).toUtf8();
            if (url.port() >= 0) *hostHeader += ':' + QByteArray::number(url.port());
        }
        return target;
    }
    return url;
}

}  // namespace platform::net
