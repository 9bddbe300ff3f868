#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// Stateless helpers used across the application.
class ZTCommonUtil {
public:
    ZTCommonUtil() = delete;

    // MD5 of the text's UTF-8 bytes (up to a first NUL) as 32 lower-case hex digits; every
    // password goes to the server in this form. A null text gives a null result.
    static QString md5HexDigest(const QString& text);
    // The logical screen size in points.
    static double screenWith();
    static double screenHeight();
    // The number in decimal with `word` put in front until the text is at least `length`
    // characters long (the padding goes on the left, whatever the name says). An empty word
    // leaves the number as it is.
    static QString padRightWithLong(qint64 number, qint64 length, const QString& word);
    // The current WiFi network's information ("SSID", "BSSID"); empty when not on WiFi.
    static QVariantMap ssid();
    // The Chinese name of the zodiac sign of the date's month and day in local time; "" for a
    // date it cannot place.
    static QString getConstellation(const QDateTime& date);
    // The version as a number: "2.1.3" gives 2.1.
    static double appVersion();
    // Gives the in-app web pages the session: the cookie "SID" in the shared store and the header
    // "SID" on each page they load from the service's domain (web/cookieDomain), never to another
    // host. Without a session id no cookie is stored and no header is sent.
    static void configCookie();
    // One integer as a scanner reads it: optional white space, an optional sign, one or more
    // decimal digits, optional white space, nothing else.
    static bool isPureInt(const QString& text);
};
