#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace platform {

// The platform's error value: a domain, a signed code and a user-info map. A null domain
// (QString()) stands for an absent domain; the empty text "" is a present, empty one.
struct Error {
    QString domain;
    qint64 code = 0;
    QVariantMap userInfo;

    Error() = default;
    Error(QString d, qint64 c, QVariantMap info = {})
        : domain(std::move(d)), code(c), userInfo(std::move(info)) {}

    bool isURLError() const;
    // The text a person reads, wherever an error reaches the screen: for URL errors the sentence
    // a phone set to Chinese shows for the code; otherwise the error's description (the
    // user-info entry kLocalizedDescriptionKey), else its domain (the system's own errors carry
    // their message there), else what happened: the HTTP status it carries
    // (kFailingResponseStatusKey), or an unknown error. Never empty, never a missing value, never
    // a developer's message.
    QString localizedDescription() const;
    // Domain, code and any developer message (kDebugMessageKey), for the log.
    QString debugString() const;

    bool operator==(const Error& o) const { return domain == o.domain && code == o.code; }
};

// User-info key of the description a person reads.
inline const QString kLocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
// User-info key of a message meant for developers (a parser's English): it goes to the log only.
inline const QString kDebugMessageKey = QStringLiteral("DebugMessage");

// The domain of transport errors and their codes, as the phone platform numbers them.
inline const QString kURLErrorDomain = QStringLiteral("NSURLErrorDomain");
namespace URLError {
constexpr qint64 Unknown = -1;
constexpr qint64 Cancelled = -999;
constexpr qint64 BadURL = -1000;
constexpr qint64 TimedOut = -1001;
constexpr qint64 UnsupportedURL = -1002;
constexpr qint64 CannotFindHost = -1003;
constexpr qint64 CannotConnectToHost = -1004;
constexpr qint64 NetworkConnectionLost = -1005;
constexpr qint64 NotConnectedToInternet = -1009;
constexpr qint64 BadServerResponse = -1011;
constexpr qint64 DataLengthExceedsMaximum = -1103;
}  // namespace URLError

// The user-info key under which the HTTP client keeps the body of a rejected reply.
inline const QString kFailingResponseDataKey = QStringLiteral("ResponseSerializerErrorData");
// The user-info key of the HTTP status of a rejected reply.
inline const QString kFailingResponseStatusKey = QStringLiteral("ResponseStatusCode");

}  // namespace platform

Q_DECLARE_METATYPE(platform::Error)
