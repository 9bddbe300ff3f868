#include "core/ZTCommonUtil.h"

#include <QCryptographicHash>
#include <QNetworkCookie>

#include "core/Constant.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/services/SSIDProvider.h"
#include "platform/ui/web/WebView.h"

QString ZTCommonUtil::md5HexDigest(const QString& text) {
    if (text.isNull()) return QString();
    const qsizetype nul = text.indexOf(QChar(0));
    const QByteArray bytes = (nul < 0 ? text : text.left(nul)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

double ZTCommonUtil::screenWith() {
    return Constant::screenWidth();
}

double ZTCommonUtil::screenHeight() {
    return Constant::screenHeight();
}

QString ZTCommonUtil::padRightWithLong(qint64 number, qint64 length, const QString& word) {
    QString text = QString::number(number);
    if (word.isEmpty()) return text;  // it could never grow
    while (text.size() < length) text.prepend(word);
    return text;
}

QVariantMap ZTCommonUtil::ssid() {
    return platform::SSIDProvider::shared().currentNetworkInfo();
}

QString ZTCommonUtil::getConstellation(const QDateTime& date) {
    if (!date.isValid()) return QString("");
    const QDate local = date.toLocalTime().date();
    const int m = local.month();
    const int d = local.day();
    if (d < 1 || d > 31) return QString("");
    // For each month: the day the next sign begins, the sign before it and the sign from it on.
    struct Change {
        int day;
        const char* before;
        const char* from;
    };
    static const Change changes[12] = {
        {20, "摩羯座", "水瓶座"}, {19, "水瓶座", "双鱼座"}, {21, "双鱼座", "白羊座"},
        {20, "白羊座", "金牛座"}, {21, "金牛座", "双子座"}, {22, "双子座", "巨蟹座"},
        {23, "巨蟹座", "狮子座"}, {23, "狮子座", "处女座"}, {23, "处女座", "天秤座"},
        {24, "天秤座", "天蝎座"}, {22, "天蝎座", "射手座"}, {21, "射手座", "摩羯座"},
    };
    if (m < 1 || m > 12) return QString("");
    const Change& c = changes[m - 1];
    return QString::fromUtf8(d < c.day ? c.before : c.from);
}

double ZTCommonUtil::appVersion() {
    return Constant::appVersion();
}

void ZTCommonUtil::configCookie() {
    const QString session = Constant::sessionID();
    const QString domain = platform::Config::shared().string("web/cookieDomain");
    // The header is checked per page by the web views, redirects included; the id is a
    // credential, so it never goes to a host outside the service's domain.
    platform::WebView::Headers header;
    if (!session.isEmpty()) header.append({QByteArrayLiteral("SID"), session.toUtf8()});
    platform::WebView::setDomainHeaders(domain, header);
    if (session.isEmpty()) return;  // before the first "Init" there is nothing to carry
    if (domain.isEmpty()) {
        platform::log("configCookie: no web/cookieDomain configured, no session cookie stored");
        return;
    }
    // No expiry, not secure, not HTTP-only: it lives for this run and the pages' own scripts
    // may read it, as the service's pages expect.
    QNetworkCookie cookie(QByteArrayLiteral("SID"), session.toUtf8());
    cookie.setPath(QStringLiteral("/"));
    cookie.setDomain(domain);
    platform::HTTPCookieStorage::shared().setCookie(cookie);
}

bool ZTCommonUtil::isPureInt(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace()) ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
    const qsizetype digitsStart = i;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') ++i;
    if (i == digitsStart) return false;
    while (i < n && text.at(i).isSpace()) ++i;
    return i == n;
}
