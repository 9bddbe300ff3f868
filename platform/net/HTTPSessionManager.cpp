/*
 * Builds HTTP requests from the session's headers, limits and serializer, and hands each one to a
 * new DataTask. Each verb method encodes its parameters as a query, a form body or a multipart
 * body and passes them to makeTask. makeTask checks the URL, merges headers, consults the
 * reachability monitor, logs the request and starts the task on the main thread. An unusable URL
 * or a network known to be down still yields a task: the error is handed to its start. Session
 * headers keep their insertion order and are matched without regard to case.
 */
#include "platform/net/HTTPSessionManager.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/URLErrors.h"

namespace platform {
namespace {

// Sent with POST and PUT bodies unless a session header already sets Content-Type.
const QByteArray kFormContentType = "application/x-www-form-urlencoded";

// A quoted name or file name inside Content-Disposition, escaped as browsers do.
QByteArray quotedDispositionValue(const QString& text) {
    // Quotes and line breaks are percent-escaped so a name cannot close the quoted value or the
    // header line early; a"b becomes "a%22b".
    QByteArray out = text.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

// Each part opens with --boundary. A field carries only Content-Disposition; a file adds a
// filename and its own Content-Type. A closing --boundary-- ends the body.
QByteArray multipartBody(const QByteArray& boundary, const QVariantMap& parameters,
                         const QList<MultipartFile>& files) {
    QByteArray body;
    // The fields travel in the same order as in a form body.
    QStringList names = parameters.keys();
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quotedDispositionValue(name) + "\r\n\r\n";
        body += parameterText(parameters.value(name)).toUtf8() + "\r\n";
    }
    for (const MultipartFile& file : files) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quotedDispositionValue(file.name) +
                "; filename=" + quotedDispositionValue(file.fileName) + "\r\n";
        body += "Content-Type: " + file.mimeType.toUtf8() + "\r\n\r\n";
        body += file.data + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

// Why a URL cannot be requested, as the phone platform reports it; none when it can.
std::optional<qint64> unusableURL(const QString& text, const QUrl& url) {
    if (text.trimmed().isEmpty() || !url.isValid()) return URLError::BadURL;
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        return URLError::UnsupportedURL;
    }
    return std::nullopt;
}

}  // namespace

HTTPSessionManager::HTTPSessionManager()
    : serializer_(std::make_shared<HTTPResponseSerializer>()) {}

// Updates the first case-insensitive match in place, keeping its spelling and position. A null
// value erases it, and a null value for an absent field does nothing. An empty but non-null
// QString is stored as a value.
void HTTPSessionManager::setValueForHTTPHeaderField(const QString& value, const QString& field) {
    for (auto it = headers_.begin(); it != headers_.end(); ++it) {
        if (it->first.compare(field, Qt::CaseInsensitive) == 0) {
            if (value.isNull()) {
                headers_.erase(it);
            } else {
                it->second = value;
            }
            return;
        }
    }
    if (!value.isNull()) headers_.append({field, value});
}

// A null QString when the field was never set.
QString HTTPSessionManager::valueForHTTPHeaderField(const QString& field) const {
    for (const auto& [name, value] : headers_) {
        if (name.compare(field, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

void HTTPSessionManager::setResponseSerializer(std::shared_ptr<ResponseSerializer> serializer) {
    serializer_ = std::move(serializer);
}

std::shared_ptr<DataTask> HTTPSessionManager::GET(const QString& url, const QVariantMap& parameters,
                                                  DataTask::Success success,
                                                  DataTask::Failure failure) const {
    // GET has no body: the encoded parameters become the query that makeTask appends to the URL.
    return makeTask("GET", url, formURLEncoded(parameters), {}, {}, std::move(success),
                    std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::POST(const QString& url,
                                                   const QVariantMap& parameters,
                                                   DataTask::Success success,
                                                   DataTask::Failure failure) const {
    return makeTask("POST", url, {}, kFormContentType, formURLEncoded(parameters),
                    std::move(success), std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::GET(const QString& url, const QVariantMap& parameters,
                                                  const QObject* owner, DataTask::Success success,
                                                  DataTask::Failure failure) const {
    // The callbacks go through bindToOwner before they are moved on, so the task receives the
    // owner-bound versions.
    DataTask::bindToOwner(owner, success, failure);
    return GET(url, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::POST(const QString& url,
                                                   const QVariantMap& parameters,
                                                   const QObject* owner, DataTask::Success success,
                                                   DataTask::Failure failure) const {
    DataTask::bindToOwner(owner, success, failure);
    return POST(url, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::PUT(const QString& url, const QVariantMap& parameters,
                                                  DataTask::Success success,
                                                  DataTask::Failure failure) const {
    return makeTask("PUT", url, {}, kFormContentType, formURLEncoded(parameters),
                    std::move(success), std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::POST(const QString& url,
                                                   const QVariantMap& parameters,
                                                   const QList<MultipartFile>& files,
                                                   DataTask::Success success,
                                                   DataTask::Failure failure) const {
    // 64 random bits in hex, left-padded to 16 digits, so every boundary has the same length. For
    // example, 0xabc gives "Boundary+0000000000000abc".
    const QByteArray boundary =
        "Boundary+" +
        QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
    return makeTask("POST", url, {}, "multipart/form-data; boundary=" + boundary,
                    multipartBody(boundary, parameters, files), std::move(success),
                    std::move(failure));
}

std::shared_ptr<DataTask> HTTPSessionManager::makeTask(const QByteArray& method, const QString& url,
                                                       const QByteArray& query,
                                                       const QByteArray& contentType,
                                                       const QByteArray& body,
                                                       DataTask::Success success,
                                                       DataTask::Failure failure) const {
    // Order matters: the URL check comes first, then query, headers, default Content-Type,
    // reachability, logging and start. The error kept is always the one from the first failing
    // check.
    HTTPRequest request;
    request.method = method;
    request.url = QUrl(url);
    std::optional<Error> error;
    // An unusable URL gets its error now and skips the query; the task is still built, so the
    // failure is delivered through its start.
    if (auto code = unusableURL(url, request.url)) {
        error = makeURLError(*code, request.url);
    } else if (!query.isEmpty()) {
        QByteArray encoded = request.url.toEncoded();
        encoded += (request.url.hasQuery() ? '&' : '?') + query;
        request.url = QUrl::fromEncoded(encoded);
    }
    for (const auto& [name, value] : headers_) {
        request.headers.append({name.toUtf8(), value.toUtf8()});
    }
    // A Content-Type set as a session header, in any case, takes precedence over the one the
    // method supplies.
    if (!contentType.isEmpty() && request.headerValue("Content-Type").isEmpty()) {
        request.headers.append({"Content-Type", contentType});
    }
    request.body = body;

    // A network the monitor knows to be down fails at once and sends nothing. Nothing is asked of
    // the platform here: that costs the start of a run its first paint, and a request that goes
    // out unjudged is judged when it fails.
    if (!error && ReachabilityMonitor::shared().isKnownNetworkDown()) {
        // Reached only when the URL passed its check, so a bad URL keeps its own error rather than
        // -1009.
        error = makeURLError(URLError::NotConnectedToInternet, request.url);
    }

    // Query and user info are removed from the logged URL, so parameters and credentials are not
    // written to the log line.
    QString line = QStringLiteral("HTTP %1 %2")
                       .arg(QString::fromLatin1(method),
                            request.url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
    const QByteArray sid = request.headerValue("SID");
    // The SID header value reaches the log only after passing through masked().
    if (!sid.isEmpty()) line += QStringLiteral(" SID=") + masked(QString::fromUtf8(sid));
    log(line);

    std::shared_ptr<DataTask> task(new DataTask(std::move(request), limits_, serializer_,
                                                std::move(success), std::move(failure)));
    // Off the main thread, start is posted to the main queue with copies of the task pointer and
    // error. Either way the caller gets the task back at once.
    if (dispatch::isMainThread()) {
        task->start(std::move(error));
    } else {
        dispatch::main([task, error]() { task->start(error); });
    }
    return task;
}

}  // namespace platform
