/*
 * Keeps the process's cookies in one store on the application's thread. Jar holds the cookies and
 * reports each addition and removal through the store's signals. NetworkJar, made per access
 * manager, forwards lookups and stores to that one Jar, so every manager sees the same cookies.
 */
#include "platform/net/HTTPCookieStorage.h"

#include <QCoreApplication>
#include <QNetworkCookieJar>
#include <QPointer>

namespace platform {

// The cookies themselves and Qt's rules for matching and accepting them; every addition and
// removal goes through insertCookie/deleteCookie, where the store reports it.
class HTTPCookieStorage::Jar : public QNetworkCookieJar {
public:
    explicit Jar(HTTPCookieStorage* owner) : owner_(owner) {}

    bool insertCookie(const QNetworkCookie& cookie) override {
        const bool added = QNetworkCookieJar::insertCookie(cookie);
        if (added) emit owner_->cookieAdded(cookie);
        return added;
    }

    // Finds the stored cookie with the same identifier first, so cookieRemoved carries the stored
    // value rather than the argument's. Nothing is emitted when no cookie matched.
    bool deleteCookie(const QNetworkCookie& cookie) override {
        QNetworkCookie removed;
        for (const QNetworkCookie& c : allCookies()) {
            if (c.hasSameIdentifier(cookie)) removed = c;
        }
        const bool deleted = QNetworkCookieJar::deleteCookie(cookie);
        if (deleted) emit owner_->cookieRemoved(removed);
        return deleted;
    }

    using QNetworkCookieJar::allCookies;

private:
    HTTPCookieStorage* owner_;
};

// What the access manager owns: a thin door into the shared store.
class HTTPCookieStorage::NetworkJar : public QNetworkCookieJar {
public:
    explicit NetworkJar(HTTPCookieStorage* store) : store_(store) {}

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override {
        return store_ ? store_->jar_->cookiesForUrl(url) : QList<QNetworkCookie>();
    }
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override {
        return store_ && store_->jar_->setCookiesFromUrl(cookies, url);
    }

private:
    // Becomes null if the store is destroyed; lookups then return nothing and stores are refused.
    QPointer<HTTPCookieStorage> store_;
};

HTTPCookieStorage& HTTPCookieStorage::shared() {
    // Made on first use and never deleted, so the returned reference stays valid until the process
    // ends.
    static HTTPCookieStorage* storage = new HTTPCookieStorage();
    return *storage;
}

HTTPCookieStorage::HTTPCookieStorage() : jar_(std::make_unique<Jar>(this)) {
    // Without an application object, the store stays on the thread that created it.
    if (QCoreApplication::instance()) moveToThread(QCoreApplication::instance()->thread());
}

HTTPCookieStorage::~HTTPCookieStorage() = default;

void HTTPCookieStorage::setCookie(const QNetworkCookie& cookie) {
    jar_->insertCookie(cookie);
}

QList<QNetworkCookie> HTTPCookieStorage::cookies() const {
    return jar_->allCookies();
}

QList<QNetworkCookie> HTTPCookieStorage::cookiesForURL(const QUrl& url) const {
    return jar_->cookiesForUrl(url);
}

// The caller takes ownership; the store and its cookies are not owned by the returned jar.
QNetworkCookieJar* HTTPCookieStorage::makeNetworkCookieJar() {
    return new NetworkJar(this);
}

}  // namespace platform
