#include "platform/net/SendOnce.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <cstring>
#include <utility>

#include "platform/net/HTTPCookieStorage.h"

namespace platform::net {
namespace {

// The connection opened ahead for the next request sent at most once to its origin, and that
// origin; none while the manager is null.
struct PreparedConnection {
    QPointer<QNetworkAccessManager> manager;
    QString origin;
};

PreparedConnection& preparedConnection() {
    static PreparedConnection prepared;
    return prepared;
}

QString originOf(const QUrl& url) {
    return QStringLiteral("%1://%2:%3")
        .arg(url.scheme().toLower(), url.host().toLower())
        .arg(url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                             : 80));
}

// The manager of the connection opened for `url`'s origin, given up by the slot; null when there
// is none.
QNetworkAccessManager* takePreparedConnection(const QUrl& url) {
    PreparedConnection& prepared = preparedConnection();
    if (!prepared.manager || prepared.origin != originOf(url)) return nullptr;
    QNetworkAccessManager* manager = prepared.manager;
    prepared = {};
    return manager;
}

// The body of a request sent at most once. To send a request again Qt must first rewind its
// body, which this device refuses once any of it was read: Qt then fails the request with
// ContentReSendError instead of sending it a second time. Qt reads nothing of an empty body, so
// that one refuses from the start.
class SendOnceBody final : public QIODevice {
public:
    SendOnceBody(QByteArray data, QObject* parent) : QIODevice(parent), data_(std::move(data)) {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return data_.size(); }
    bool seek(qint64 pos) override { return !read_ && !data_.isEmpty() && QIODevice::seek(pos); }
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = qMin(max, qint64(data_.size()) - pos());
        if (n <= 0) return n < 0 ? -1 : 0;
        std::memcpy(out, data_.constData() + pos(), size_t(n));
        read_ = true;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray data_;
    bool read_ = false;
};

}  // namespace

bool mayBeSentAgain(const QByteArray& method) {
    return method == "GET" || method == "HEAD";
}

bool asksToSendAgain(int status) {
    return status == 307 || status == 308;
}

QNetworkAccessManager* makeAccessManager(QObject* parent) {
    auto* manager = new QNetworkAccessManager(parent);
    manager->setCookieJar(HTTPCookieStorage::shared().makeNetworkCookieJar());
    return manager;
}

QNetworkReply* sendOnce(QNetworkRequest request, const QByteArray& method, const QByteArray& body,
                        QPointer<QNetworkAccessManager>& manager) {
    manager = takePreparedConnection(request.url());
    if (!manager) manager = makeAccessManager(QCoreApplication::instance());
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    return manager->sendCustomRequest(request, method, new SendOnceBody(body, manager));
}

void prepareConnection(const QUrl& to, int keepMs) {
    PreparedConnection& prepared = preparedConnection();
    if (prepared.manager) prepared.manager->deleteLater();
    auto* manager = makeAccessManager(QCoreApplication::instance());
    prepared = {manager, originOf(to)};
#if QT_CONFIG(ssl)
    if (to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        manager->connectToHostEncrypted(to.host(), quint16(to.port(443)));
    } else
#endif
    {
        manager->connectToHost(to.host(), quint16(to.port(80)));
    }
    QTimer::singleShot(keepMs, manager, [manager] {
        PreparedConnection& slot = preparedConnection();
        if (slot.manager != manager) return;  // taken, or replaced
        slot = {};
        manager->deleteLater();
    });
}

}  // namespace platform::net
