#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QUrl>
#include <memory>

class QNetworkCookieJar;

namespace platform {

// The shared HTTP cookie store of the application. The HTTP client reads and writes it as its
// cookie jar; the web view mirrors it into its engine through the signals. Main thread only.
class HTTPCookieStorage : public QObject {
    Q_OBJECT
public:
    static HTTPCookieStorage& shared();
    ~HTTPCookieStorage() override;

    // Stores a cookie, replacing one of the same name, domain and path. A cookie whose expiry
    // has passed removes that one instead.
    void setCookie(const QNetworkCookie& cookie);
    QList<QNetworkCookie> cookies() const;
    // The cookies a request to `url` carries.
    QList<QNetworkCookie> cookiesForURL(const QUrl& url) const;

    // A jar for a QNetworkAccessManager (which takes it over) that reads and writes this store.
    QNetworkCookieJar* makeNetworkCookieJar();

signals:
    // A cookie was stored (also as the replacement of an earlier one, which is reported removed
    // first).
    void cookieAdded(const QNetworkCookie& cookie);
    void cookieRemoved(const QNetworkCookie& cookie);

private:
    HTTPCookieStorage();
    class Jar;
    class NetworkJar;
    std::unique_ptr<Jar> jar_;
};

}  // namespace platform
