#include "platform/net/DataTask.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <atomic>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/HostMapping.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/URLErrors.h"

namespace platform {
namespace {

std::atomic<quint64> g_nextIdentifier{1};
int g_unfinished = 0;

// One access manager for every task: it pools connections, and its cookie jar is the shared
// cookie store. It lives on the main thread and goes with the application object.
QNetworkAccessManager* accessManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setCookieJar(HTTPCookieStorage::shared().makeNetworkCookieJar());
    }
    return manager;
}

// The phone platform's code for a transport failure that Qt reports.
qint64 urlErrorCode(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::ProxyConnectionRefusedError:
            return URLError::CannotConnectToHost;
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::ProxyNotFoundError:
            return URLError::CannotFindHost;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyTimeoutError:
            return URLError::TimedOut;
        case QNetworkReply::OperationCanceledError:
            return URLError::Cancelled;
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            return URLError::NetworkConnectionLost;
        case QNetworkReply::ProtocolUnknownError:
            return URLError::UnsupportedURL;
        case QNetworkReply::ProtocolFailure:
            return URLError::BadServerResponse;
        default:
            return URLError::Unknown;
    }
}

// Errors that mean no usable reply arrived, even when a status line did. (Qt reports HTTP
// statuses as errors too; those replies go to the serializer.)
bool isTransportError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ProtocolUnknownError ||
           error == QNetworkReply::ProtocolFailure;
}

}  // namespace

void DataTask::bindToOwner(const QObject* owner, Success& success, Failure& failure) {
    const QPointer<const QObject> guard(owner);
    if (success) {
        success = [guard, success = std::move(success)](const std::shared_ptr<DataTask>& task,
                                                        const QByteArray& body) {
            if (guard) success(task, body);
        };
    }
    if (failure) {
        failure = [guard, failure = std::move(failure)](const std::shared_ptr<DataTask>& task,
                                                        const Error& error) {
            if (guard) failure(task, error);
        };
    }
}

DataTask::DataTask(HTTPRequest request, qint64 timeoutMs,
                   std::shared_ptr<ResponseSerializer> serializer, Success success, Failure failure)
    : identifier_(g_nextIdentifier++),
      request_(std::move(request)),
      timeoutMs_(timeoutMs),
      serializer_(std::move(serializer)),
      success_(std::move(success)),
      failure_(std::move(failure)) {
    ++g_unfinished;
}

int DataTask::unfinishedCount() {
    return g_unfinished;
}

DataTask::~DataTask() {
    if (unfinished_) --g_unfinished;
    disarmTimeout();
    if (reply_) {
        reply_->disconnect();
        reply_->abort();
        reply_->deleteLater();
    }
}

void DataTask::start(std::optional<Error> failure) {
    if (cancelled_) failure = makeURLError(URLError::Cancelled, request_.url);
    if (failure) {
        complete({}, std::move(failure));
        return;
    }
    QByteArray mappedHost;
    QNetworkRequest request(net::mappedURL(request_.url, &mappedHost));
    if (!mappedHost.isEmpty()) request.setRawHeader("Host", mappedHost);
    for (const auto& [name, value] : request_.headers) request.setRawHeader(name, value);
    // The time-out below restarts with every byte moved, so Qt's own one stays off.
    request.setTransferTimeout(0);

    QNetworkAccessManager* manager = accessManager();
    QNetworkReply* reply = nullptr;
    if (request_.method == "GET") {
        reply = manager->get(request);
    } else {
        reply = manager->sendCustomRequest(request, request_.method, request_.body);
    }
    reply_ = reply;
    response_.url = request_.url;

    auto self = shared_from_this();
    QObject::connect(reply, &QNetworkReply::finished, reply, [self]() { self->onFinished(); });
    auto progress = [weak = weak_from_this()](qint64, qint64) {
        if (auto task = weak.lock()) task->armTimeout();
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progress);
    armTimeout();
    // Qt finishes replies from the event loop, but a reply that was already over would not
    // signal again.
    if (reply->isFinished()) onFinished();
}

void DataTask::armTimeout() {
    disarmTimeout();
    if (timeoutMs_ <= 0 || outcomeReady_) return;
    timerClock_ = &Clock::current();
    timerId_ = timerClock_->schedule(timeoutMs_, [weak = weak_from_this()]() {
        if (auto task = weak.lock()) task->onTimeout();
    });
}

void DataTask::disarmTimeout() {
    // A test may have swapped the clock since; the callback then finds the task done or gone.
    if (timerId_ != 0 && timerClock_ == &Clock::current()) timerClock_->cancel(timerId_);
    timerId_ = 0;
    timerClock_ = nullptr;
}

void DataTask::onTimeout() {
    timerId_ = 0;
    timerClock_ = nullptr;
    if (outcomeReady_ || !reply_) return;
    timedOut_ = true;
    reply_->abort();
}

void DataTask::cancel() {
    if (state_ != State::Running) return;
    state_ = State::Canceling;
    cancelled_ = true;
    if (outcomeReady_) {
        // The outcome is waiting for its turn on the main thread; nobody has seen it yet.
        body_.clear();
        error_ = makeURLError(URLError::Cancelled, request_.url);
        return;
    }
    if (reply_) reply_->abort();  // finishes the reply at once, see onFinished
}

void DataTask::onFinished() {
    QNetworkReply* reply = reply_;
    if (!reply || outcomeReady_) return;
    reply_ = nullptr;
    reply->deleteLater();
    disarmTimeout();

    const QNetworkReply::NetworkError netError = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        response_.statusCode = status.toInt();
        response_.headers = reply->rawHeaderPairs();
        response_.url = reply->url();
    }

    if (cancelled_) {
        complete({}, makeURLError(URLError::Cancelled, request_.url));
    } else if (timedOut_) {
        complete({}, makeURLError(URLError::TimedOut, request_.url));
    } else if (netError != QNetworkReply::NoError &&
               (isTransportError(netError) || !status.isValid())) {
        // Only the reachability monitor decides that the network is down.
        const qint64 code = ReachabilityMonitor::shared().isNetworkDown()
                                ? URLError::NotConnectedToInternet
                                : urlErrorCode(netError);
        complete({}, makeURLError(code, request_.url));
    } else {
        QByteArray body = reply->readAll();
        std::optional<Error> error;
        QByteArray object =
            serializer_ ? serializer_->responseObject(response_, body, error) : std::move(body);
        complete(std::move(object), std::move(error));
    }
}

void DataTask::complete(QByteArray body, std::optional<Error> error) {
    outcomeReady_ = true;
    body_ = std::move(body);
    error_ = std::move(error);
    // Callbacks always run later on the main thread, never inside the call that ended the task.
    dispatch::main([self = shared_from_this()]() { self->deliver(); });
}

void DataTask::deliver() {
    state_ = State::Completed;
    if (unfinished_) {
        unfinished_ = false;
        --g_unfinished;
    }
    auto self = shared_from_this();
    // Dropping the callbacks after the call breaks cycles through captured task pointers.
    Success success = std::move(success_);
    Failure failure = std::move(failure_);
    if (error_) {
        if (failure) failure(self, *error_);
    } else {
        QByteArray body = std::move(body_);
        if (success) success(self, body);
    }
}

}  // namespace platform
