// The captive-portal client of the campus networks: sign-in and sign-out at the school's and the
// carrier's portal, and the decoding of the portals' replies.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <cmath>
#include <limits>

#include "core/api/ZTApiHomeService.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/net/URLErrors.h"

using platform::Error;
using platform::Signal;
using platform::Subscriber;

namespace {

// What tells the two portals apart.
struct Portal {
    const char* hostKey;   // configuration: "<address>:<port>"
    const char* realmKey;  // configuration: the portal's realm
    qint64 signInTimeoutMs;
    bool logsSignInReply;
};
const Portal kSchoolPortal{"portal/school", "portal/schoolRealm", 10000, false};
const Portal kCarrierPortal{"portal/carrier", "portal/carrierRealm", 20000, true};
constexpr qint64 kSignOutTimeoutMs = 10000;

QString portalAddress(const Portal& portal, const char* t) {
    return QStringLiteral("http://%1/portal/pws?t=%2")
        .arg(platform::Config::shared().string(QLatin1String(portal.hostKey)), QLatin1String(t));
}

QString portalRealm(const Portal& portal) {
    return platform::Config::shared().string(QLatin1String(portal.realmKey));
}

// A new client for one portal request: the portal's headers, the plain serializer, no "SID".
platform::HTTPSessionManager portalManager(qint64 timeoutMs) {
    platform::HTTPSessionManager manager;
    manager.setTimeoutInterval(timeoutMs);
    manager.setValueForHTTPHeaderField(
        QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"),
        QStringLiteral("Accept"));
    // Spelt without a hyphen: the portal reads this extra header, not the standard one.
    manager.setValueForHTTPHeaderField(
        QStringLiteral("Mozilla/5.0 (X11; Linux i686) AppleWebKit/535.11 (KHTML, like Gecko) "
                       "Chrome/17.0.963.79 Safari/535.11"),
        QStringLiteral("UserAgent"));
    return manager;
}

// One portal request as a signal: started on first subscription, never completes, cancelled
// with its subscription. `onReply` sees the body first; `onFailure` maps the client's error.
Signal<QJsonValue> portalRequest(QString address, QVariantMap form, qint64 timeoutMs,
                                 std::function<void(const QByteArray&)> onReply,
                                 std::function<Error(const Error&)> onFailure) {
    return Signal<QJsonValue>::create([=](Subscriber<QJsonValue> sub) {
               auto task = portalManager(timeoutMs).POST(
                   address, form,
                   [sub, onReply](const std::shared_ptr<platform::DataTask>&,
                                  const QByteArray& body) {
                       if (onReply) onReply(body);
                       sub.sendNext(ZTApiHomeService::portalReplyValue(body));
                   },
                   [sub, onFailure](const std::shared_ptr<platform::DataTask>&,
                                    const Error& error) {
                       sub.sendError(onFailure ? onFailure(error) : error);
                   });
               return ZTTaskDisposable::disposableWithSessionTask(task);
           })
        .replayLazily();
}

Signal<QJsonValue> signIn(const Portal& portal, const QString& userName, const QString& password) {
    if (!ZTApiHomeService::isPortalPassword(password)) {
        return Signal<QJsonValue>::error(Error(ZTApiHomeService::portalPasswordRefusal(), 0));
    }
    std::function<void(const QByteArray&)> logReply;
    if (portal.logsSignInReply) {
        logReply = [](const QByteArray& body) {
            platform::log(ZTApiHomeService::decodeBase64(body).value_or(QStringLiteral("(null)")));
        };
    }
    return portalRequest(
        portalAddress(portal, "li"),
        ZTApiHomeService::portalSignInForm(userName, password, portalRealm(portal)),
        portal.signInTimeoutMs, logReply, {});
}

Signal<QJsonValue> signOut(const Portal& portal) {
    return portalRequest(
        portalAddress(portal, "lo"), {}, kSignOutTimeoutMs, {}, [](const Error& error) {
            const QVariant description = error.userInfo.value(platform::kLocalizedDescriptionKey);
            return Error(
                description.isValid() ? description.toString() : error.localizedDescription(), 0);
        });
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isBase64Character(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'+' || c == u'/' || c == u'=';
}

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The leading integer of a text, as a scanner reads it ("3", " 12abc" -> 12, "x" -> 0).
qint64 leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        value = value * 10 + (text.at(i).unicode() - u'0');
    }
    return negative ? -value : value;
}

// The "errorNumber" entry as a number: a text by the number it spells ("3", "1e19", "2.5"), else
// by its leading whole number ("3次"); null, an array or an object say nothing (0).
double errorNumberOf(const QJsonValue& number) {
    if (number.isDouble()) return number.toDouble();
    if (number.isBool()) return number.toBool() ? 1 : 0;
    if (!number.isString()) return 0;
    bool ok = false;
    const double spelt = number.toString().toDouble(&ok);
    return ok ? spelt : double(leadingInteger(number.toString()));
}

}  // namespace

bool ZTApiHomeService::isPortalPassword(const QString& password) {
    for (QChar c : password)
        if (c.unicode() > 0x7f) return false;
    return true;
}

QString ZTApiHomeService::portalPasswordField(const QString& password) {
    const QByteArray base64 = password.toLatin1().toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += 64) {
        if (i > 0) out += "\r\n";
        out += base64.mid(i, 64);
    }
    return QString::fromLatin1(out);
}

QVariantMap ZTApiHomeService::portalSignInForm(const QString& userName, const QString& password,
                                               const QString& realm) {
    // Empty fields travel as "name=" with nothing after it, so they are empty texts, never null.
    const QString none = QStringLiteral("");
    return {
        {QStringLiteral("appRootUrl"), none},
        {QStringLiteral("assignIpType"), QStringLiteral("0")},
        {QStringLiteral("basip"), none},
        {QStringLiteral("dcPwdNeedEncrypt"), QStringLiteral("1")},
        {QStringLiteral("entrance"), QStringLiteral("null")},
        {QStringLiteral("language"), QStringLiteral("Chinese")},
        {QStringLiteral("portalProxyIP"), none},
        {QStringLiteral("portalProxyPort"), none},
        {QStringLiteral("serviceType"), realm},
        {QStringLiteral("userName"), userName + u'@' + realm},
        {QStringLiteral("userPwd"), portalPasswordField(password)},
        {QStringLiteral("userip"), none},
        {QStringLiteral("usermac"), QStringLiteral("null")},
        {QStringLiteral("userurl"), none},
        {QStringLiteral("wlannasid"), none},
    };
}

std::optional<QString> ZTApiHomeService::decodeBase64(const QByteArray& body) {
    const std::optional<QString> text = strictUtf8(body);
    if (!text) return std::nullopt;
    // The padding follows the length of the whole text, skipped characters included.
    QString padded = *text;
    if (padded.size() % 4 == 2) padded += QStringLiteral("==");
    if (padded.size() % 4 == 3) padded += u'=';
    QByteArray alphabet;
    for (QChar c : padded)
        if (isBase64Character(c)) alphabet += char(c.unicode());
    // What is left must be whole groups of four; a group that does not decode fails.
    if (alphabet.size() % 4 != 0) return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(alphabet, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    if (!strictUtf8(*decoded)) return std::nullopt;
    // Percent-encoding: "%" and two hexadecimal digits is a byte; "+" stays "+".
    const QByteArray& in = *decoded;
    QByteArray bytes;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '%') {
            bytes += in.at(i);
            continue;
        }
        if (i + 2 >= in.size() || !isHexDigit(in.at(i + 1)) || !isHexDigit(in.at(i + 2)))
            return std::nullopt;
        bytes += char(QByteArray(in.mid(i + 1, 2)).toInt(nullptr, 16));
        i += 2;
    }
    return strictUtf8(bytes);
}

QJsonValue ZTApiHomeService::portalReplyValue(const QByteArray& body) {
    const std::optional<QString> text = decodeBase64(body);
    if (!text) return QJsonValue(QJsonValue::Undefined);
    // A bare value ("3", "\"ok\"") is allowed at the top: read it inside an array.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text->toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().first();
}

std::optional<Error> ZTApiHomeService::portalSignInError(const QJsonValue& value) {
    // Only an object can refuse; any other value (none, a bare number, a text) is a sign-in.
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    // Compared before any conversion to an integer: a refusal too large for one (1e19, 1e300)
    // is still a refusal, and a text that is no number (NaN) refuses nothing.
    const double number = errorNumberOf(object.value(QLatin1String("errorNumber")));
    if (!(number >= 2)) return std::nullopt;
    // The code is the number truncated towards zero; beyond the largest code it is that code.
    constexpr double kBeyondCodes = 9223372036854775808.0;  // 2^63
    const qint64 code =
        number >= kBeyondCodes ? std::numeric_limits<qint64>::max() : qint64(std::trunc(number));
    QString reason = object.value(QLatin1String("portServIncludeFailedReason")).toString();
    // A refusal without a reason still needs a text a person can read.
    if (reason.isEmpty()) reason = QStringLiteral("认证失败");
    return Error(reason, code, {{QStringLiteral("orignal"), object.toVariantMap()}});
}

Signal<QJsonValue> ZTApiHomeService::checkPortalSignIn(const QJsonValue& value) {
    if (auto error = portalSignInError(value)) return Signal<QJsonValue>::error(*error);
    return Signal<QJsonValue>::value(value);
}

Signal<QJsonValue> ZTApiHomeService::apiBaseNetworkLoginWithUserName(const QString& userName,
                                                                     const QString& password) {
    return signIn(kSchoolPortal, userName, password);
}

Signal<QJsonValue> ZTApiHomeService::apiUnicomNetworkLoginWithUserName(const QString& userName,
                                                                       const QString& password) {
    return signIn(kCarrierPortal, userName, password);
}

Signal<QJsonValue> ZTApiHomeService::apiBaseNetworkOffline() {
    return signOut(kSchoolPortal);
}

Signal<QJsonValue> ZTApiHomeService::apiUnicomNetworkOffline() {
    return signOut(kCarrierPortal);
}
