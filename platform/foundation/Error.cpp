/*
 * Turns an Error into text in two forms: a sentence for a person, chosen by code for URL errors
 * and by user-info, domain or HTTP status for any other error, and a one-line form for the log.
 */
#include "platform/foundation/Error.h"

namespace platform {
namespace {
QString unknownErrorText() {
    return QStringLiteral("发生了未知错误。");
}
}  // namespace

bool Error::isURLError() const {
    return domain == kURLErrorDomain;
}

QString Error::localizedDescription() const {
    // Outside the URL domain the code is never looked at: the description, then the domain, then
    // the failing status decide the text.
    if (!isURLError()) {
        const QString description = userInfo.value(kLocalizedDescriptionKey).toString();
        if (!description.isEmpty()) return description;
        if (!domain.isEmpty()) return domain;
        // An error that names nothing (a failing reply without a body) still says what happened.
        const QVariant status = userInfo.value(kFailingResponseStatusKey);
        // A status of 503 gives the server-error sentence with 503 in its brackets; toInt() makes
        // a status that is not a number read 0.
        if (status.isValid()) return QStringLiteral("服务器出错了（%1）").arg(status.toInt());
        return unknownErrorText();
    }
    switch (code) {
        case URLError::NotConnectedToInternet:
            return QStringLiteral("似乎已断开与互联网的连接。");
        case URLError::TimedOut:
            return QStringLiteral("请求超时。");
        case URLError::CannotConnectToHost:
            return QStringLiteral("未能连接到服务器。");
        case URLError::CannotFindHost:
            return QStringLiteral("未能找到使用指定主机名的服务器。");
        case URLError::Cancelled:
            return QStringLiteral("已取消");
        case URLError::NetworkConnectionLost:
            return QStringLiteral("网络连接已中断。");
        case URLError::BadURL:
        // Malformed and unsupported addresses share one sentence.
        case URLError::UnsupportedURL:
            return QStringLiteral("不支持的URL");
        case URLError::BadServerResponse:
            return QStringLiteral("服务器的响应无效。");
        case URLError::DataLengthExceedsMaximum:
            return QStringLiteral("资源超过最大大小。");
        // Any other URL code, Unknown (-1) among them, falls back to the unknown-error sentence,
        // so the text is never empty.
        default:
            return unknownErrorText();
    }
}

QString Error::debugString() const {
    QString text = QStringLiteral("Error Domain=%1 Code=%2")
                       .arg(domain.isNull() ? "(null)" : domain)
                       .arg(code);
    const QString message = userInfo.value(kDebugMessageKey).toString();
    if (!message.isEmpty()) text += QStringLiteral(" \"%1\"").arg(message);
    return text;
}

}  // namespace platform
