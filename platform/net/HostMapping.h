#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform::net {

// Makes the HTTP client reach `domain` and every host under it at `address`, as the web engine
// does for its pages (platform::web::mapDomainToAddress): the request goes to the address and
// still names its host in the "Host" header, so a service on this machine answers under its own
// names. A leading dot of the domain is ignored. Main thread only.
void mapDomainToAddress(const QString& domain,
                        const QString& address = QStringLiteral("127.0.0.1"));
// Forgets every mapping.
void clearDomainMappings();

// The address `url` is sent to (its host replaced when a mapping covers it); *hostHeader gets
// the "Host" value to send with it, or stays empty when nothing is mapped.
QUrl mappedURL(const QUrl& url, QByteArray* hostHeader);

}  // namespace platform::net
