#pragma once

#include <QByteArray>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QObject;

namespace platform::net {

// A request that changes something (a comment, a topic, a payment order) reaches the server at
// most once. Qt's HTTP layer sends a request again when its connection closes before the first
// reply byte, even after the server has read it whole; only GET and HEAD may take that.
bool mayBeSentAgain(const QByteArray& method);
// A 307 or 308 asks for the request to be sent again, body and all, which a request sent at
// most once never is.
bool asksToSendAgain(int status);

// An access manager whose cookie jar is the shared cookie store.
QNetworkAccessManager* makeAccessManager(QObject* parent);

// Sends a request that may not be sent again, on a connection of its own: one kept alive from an
// earlier request may have been closed by the server meanwhile, which Qt learns only by sending,
// and it could not send again. The body refuses to be read twice, so Qt fails the request with
// ContentReSendError where it would send it a second time. `manager` receives the connection's
// access manager (one opened ahead for the origin, else a new one), which the caller deletes once
// the reply has finished.
QNetworkReply* sendOnce(QNetworkRequest request, const QByteArray& method, const QByteArray& body,
                        QPointer<QNetworkAccessManager>& manager);

// Opens a connection to the origin (scheme, host, port) of `url`, which must already be mapped,
// for the next request sent at most once to it, taken within `keepMs`; a newer one replaces it.
void prepareConnection(const QUrl& url, int keepMs);

}  // namespace platform::net
