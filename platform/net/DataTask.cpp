#include "platform/net/DataTask.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <deque>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/HostMapping.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/SendOnce.h"
#include "platform/net/URLErrors.h"

namespace platform {
namespace {

std::atomic<quint64> g_nextIdentifier{1};
int g_unfinished = 0;
int g_inFlight = 0;
constexpr qint64 kReadBufferBytes = 1024 * 1024;

// Tasks waiting for a place on the network, oldest first; each keeps its task alive.
std::deque<std::shared_ptr<DataTask>>& waitingTasks() {
    static std::deque<std::shared_ptr<DataTask>> waiting;
    return waiting;
}

// One access manager for the requests that may be sent again (GET, HEAD): it pools
// connections, and its cookie jar is the shared cookie store. It lives on the main thread and
// goes with the application object.
QNetworkAccessManager* accessManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = net::makeAccessManager(QCoreApplication::instance());
    return manager;
}

// Whether a reply may be followed to `target`: only on the origin (scheme, host, port) the
// request went to, so the request's headers (a session id) and parameters never reach a host the
// caller did not address. A request sent at most once follows only the redirects that turn it
// into a GET without body (301, 302, 303); 307 and 308 would send it again.
bool isSameOrigin(const QUrl& from, const QUrl& target) {
    const int defaultPort =
        from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return target.scheme().compare(from.scheme(), Qt::CaseInsensitive) == 0 &&
           target.host().compare(from.host(), Qt::CaseInsensitive) == 0 &&
           target.port(defaultPort) == from.port(defaultPort);
}

// A redirect to any http or https host, never from https to http.
bool isNoLessSafe(const QUrl& from, const QUrl& target) {
    const QString to = target.scheme().toLower();
    if (to == QLatin1String("https")) return true;
    return to == QLatin1String("http") && from.scheme().toLower() == QLatin1String("http");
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
        case QNetworkReply::ContentReSendError:  // closed before a reply, see net::sendOnce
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

qint64 errorCodeFor(DataTask::Ending ending) {
    switch (ending) {
        case DataTask::Ending::Cancelled:
            return URLError::Cancelled;
        case DataTask::Ending::TimedOut:
            return URLError::TimedOut;
        case DataTask::Ending::TooLarge:
            return URLError::DataLengthExceedsMaximum;
        case DataTask::Ending::RedirectRefused:
        case DataTask::Ending::None:
            break;
    }
    return URLError::BadServerResponse;
}

// Errors that mean no usable reply arrived, even when a status line did. (Qt reports HTTP
// statuses as errors too; those replies go to the serializer.)
bool isTransportError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ContentReSendError ||
           error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

}  // namespace

void DataTask::prepareConnection(const QUrl& url) {
    net::prepareConnection(net::mappedURL(url, nullptr), kPreparedConnectionMs);
}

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

DataTask::DataTask(HTTPRequest request, Limits limits,
                   std::shared_ptr<ResponseSerializer> serializer, Success success, Failure failure)
    : identifier_(g_nextIdentifier++),
      request_(std::move(request)),
      limits_(limits),
      serializer_(std::move(serializer)),
      success_(std::move(success)),
      failure_(std::move(failure)) {
    ++g_unfinished;
}

int DataTask::unfinishedCount() {
    return g_unfinished;
}

int DataTask::inFlightCount() {
    return g_inFlight;
}

DataTask::~DataTask() {
    if (unfinished_) --g_unfinished;
    disarmTimers();
    if (reply_) {
        reply_->disconnect();
        reply_->abort();
        reply_->deleteLater();
    }
    if (ownManager_) ownManager_->deleteLater();
    leaveNetwork();
}

void DataTask::start(std::optional<Error> failure) {
    if (ending_ == Ending::Cancelled) failure = makeURLError(URLError::Cancelled, request_.url);
    if (failure) {
        complete({}, std::move(failure));
        return;
    }
    if (g_inFlight >= kMaxInFlight) {
        waiting_ = true;
        waitingTasks().push_back(shared_from_this());
        return;
    }
    send();
}

void DataTask::leaveNetwork() {
    if (!onNetwork_) return;
    onNetwork_ = false;
    --g_inFlight;
    sendWaiting();
}

void DataTask::sendWaiting() {
    auto& waiting = waitingTasks();
    while (g_inFlight < kMaxInFlight && !waiting.empty()) {
        const std::shared_ptr<DataTask> next = std::move(waiting.front());
        waiting.pop_front();
        next->waiting_ = false;
        next->send();
    }
}

void DataTask::send() {
    onNetwork_ = true;
    ++g_inFlight;
    QByteArray mappedHost;
    sentTo_ = net::mappedURL(request_.url, &mappedHost);
    QNetworkRequest request(sentTo_);
    if (!mappedHost.isEmpty()) request.setRawHeader("Host", mappedHost);
    // The body as the server sends it: Qt would otherwise ask for it compressed and inflate it
    // on its own, past any ceiling of ours (a few kilobytes of gzip make gigabytes).
    request.setRawHeader("Accept-Encoding", "identity");
    for (const auto& [name, value] : request_.headers) request.setRawHeader(name, value);
    // The time-out below restarts with every byte moved, so Qt's own one stays off.
    request.setTransferTimeout(0);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);

    QNetworkReply* reply = nullptr;
    const bool sendOnce = !net::mayBeSentAgain(request_.method);
    if (!sendOnce) {
        reply = request_.method == "GET"
                    ? accessManager()->get(request)
                    : accessManager()->sendCustomRequest(request, request_.method, request_.body);
    } else {
        reply = net::sendOnce(request, request_.method, request_.body, ownManager_);
    }
    // Qt's HTTP thread hands a reply's bytes over as fast as they come, and while the main
    // thread is behind it neither signals nor stops: a flood would grow without a word. With a
    // read buffer it waits for the bytes it handed over to be taken (onBodyArrived).
    reply->setReadBufferSize(kReadBufferBytes);
    reply_ = reply;
    response_.url = request_.url;

    auto self = shared_from_this();
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [self]() { self->onFinished(Turn::OwnTurn); });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [self, sendOnce](const QUrl& to) {
        QNetworkReply* r = self->reply_;
        if (!r) return;
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (self->mayFollowRedirect(to, sendOnce, status)) {
            self->sentTo_ = to;
            self->received_.clear();  // the redirect's own body, if any
            emit r->redirectAllowed();
            return;
        }
        log(QStringLiteral("HTTP redirect refused: %1 to %2")
                .arg(status)
                .arg(to.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
        self->stop(Ending::RedirectRefused);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [weak = weak_from_this()] {
        if (auto task = weak.lock()) task->onMetaData();
    });
    // Each piece of the body is taken as it comes and counted against the ceiling (Qt reports
    // the download's progress at most every 100 ms, long enough for hundreds of megabytes on a
    // fast connection).
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [weak = weak_from_this()] {
        if (auto task = weak.lock()) task->onBodyArrived();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [weak = weak_from_this()](qint64, qint64) {
                         if (auto task = weak.lock()) task->armTimeout();
                     });
    armTimeout();
    arm(deadline_, limits_.deadlineMs);
    // Qt finishes replies from the event loop, but a reply that was already over would not
    // signal again.
    if (reply->isFinished()) onFinished(Turn::InsideACall);
}

void DataTask::arm(Timer& timer, qint64 ms) {
    disarm(timer);
    if (ms <= 0 || outcomeReady_) return;
    timer.clock = &Clock::current();
    timer.id = timer.clock->schedule(ms, [weak = weak_from_this(), which = &timer]() {
        if (auto task = weak.lock()) {
            which->id = 0;
            which->clock = nullptr;
            task->onTimeout();
        }
    });
}

void DataTask::disarm(Timer& timer) {
    // A test may have swapped the clock since; the callback then finds the task done or gone.
    if (timer.id != 0 && timer.clock == &Clock::current()) timer.clock->cancel(timer.id);
    timer.id = 0;
    timer.clock = nullptr;
}

void DataTask::armTimeout() {
    arm(idle_, limits_.idleTimeoutMs);
}

void DataTask::disarmTimers() {
    disarm(idle_);
    disarm(deadline_);
}

void DataTask::onTimeout() {
    stop(Ending::TimedOut);
}

void DataTask::stop(Ending why) {
    if (outcomeReady_ || !reply_) return;
    ending_ = why;
    reply_->abort();
}

bool DataTask::mayFollowRedirect(const QUrl& target, bool sendOnce, int status) const {
    if (sendOnce && net::asksToSendAgain(status)) return false;
    return limits_.redirects == Redirects::SameOrigin ? isSameOrigin(sentTo_, target)
                                                      : isNoLessSafe(sentTo_, target);
}

void DataTask::onMetaData() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (limits_.maximumReplyBytes > 0 && length.isValid() &&
        length.toLongLong() > limits_.maximumReplyBytes) {
        stop(Ending::TooLarge);
        return;
    }
    // The body is gathered in one block of the size announced (within the ceiling: a body
    // without one is not trusted that far), not grown and copied as it comes.
    if (limits_.maximumReplyBytes > 0 && length.isValid() && received_.isEmpty() &&
        length.toLongLong() > received_.capacity())
        received_.reserve(qsizetype(length.toLongLong()));
}

void DataTask::onBodyArrived() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    takeBody(*reply);
    if (limits_.maximumReplyBytes > 0 && received_.size() > limits_.maximumReplyBytes) {
        received_.clear();
        stop(Ending::TooLarge);
        return;
    }
    armTimeout();
}

void DataTask::takeBody(QNetworkReply& reply) {
    // Read straight after what came before: no piece of its own, no copy of it.
    const qint64 available = reply.bytesAvailable();
    if (available <= 0) return;
    const qsizetype before = received_.size();
    received_.resize(before + qsizetype(available));
    const qint64 read = reply.read(received_.data() + before, available);
    received_.resize(before + qsizetype(std::max<qint64>(0, read)));
}

void DataTask::cancel() {
    if (state_ != State::Running) return;
    state_ = State::Canceling;
    ending_ = Ending::Cancelled;
    if (waiting_) {
        // Never sent: it leaves the queue and ends now, as a cancelled request does.
        waiting_ = false;
        auto& waiting = waitingTasks();
        waiting.erase(std::find(waiting.begin(), waiting.end(), shared_from_this()));
        complete({}, makeURLError(URLError::Cancelled, request_.url));
        return;
    }
    if (outcomeReady_) {
        // The outcome is waiting for its turn on the main thread; nobody has seen it yet.
        body_.clear();
        error_ = makeURLError(URLError::Cancelled, request_.url);
        return;
    }
    if (reply_) reply_->abort();  // finishes the reply at once, see onFinished
}

void DataTask::onFinished(Turn turn) {
    QNetworkReply* reply = reply_;
    if (!reply || outcomeReady_) return;
    reply_ = nullptr;
    reply->deleteLater();
    if (ownManager_) ownManager_->deleteLater();
    disarmTimers();
    leaveNetwork();

    const QNetworkReply::NetworkError netError = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        response_.statusCode = status.toInt();
        response_.headers = reply->rawHeaderPairs();
        response_.url = reply->url();
    }
    // Qt refuses by itself to send a request of a body it cannot rewind again for a 307 or 308,
    // and reports it as a dropped connection; the reply was there, and is no usable answer.
    if (ending_ == Ending::None && !net::mayBeSentAgain(request_.method) && status.isValid() &&
        net::asksToSendAgain(status.toInt()))
        ending_ = Ending::RedirectRefused;

    if (ending_ != Ending::None) {
        complete({}, makeURLError(errorCodeFor(ending_), request_.url));
    } else if (netError != QNetworkReply::NoError &&
               (isTransportError(netError) || !status.isValid())) {
        // Only the reachability monitor decides that the network is down; early in a run it may
        // have to wait for the platform's report.
        outcomeReady_ = true;
        // The task keeps itself alive meanwhile; the judgement goes with the application.
        ReachabilityMonitor::shared().whenKnown(
            QCoreApplication::instance(), [self = shared_from_this(), netError] {
                if (self->ending_ == Ending::Cancelled) {
                    self->complete({}, makeURLError(URLError::Cancelled, self->request_.url));
                    return;
                }
                const qint64 code = ReachabilityMonitor::shared().isNetworkDown()
                                        ? URLError::NotConnectedToInternet
                                        : urlErrorCode(netError);
                self->complete({}, makeURLError(code, self->request_.url));
            });
    } else {
        takeBody(*reply);
        QByteArray body = std::exchange(received_, {});
        std::optional<Error> error;
        QByteArray object =
            serializer_ ? serializer_->responseObject(response_, body, error) : std::move(body);
        if (turn == Turn::InsideACall) {
            complete(std::move(object), std::move(error));
            return;
        }
        // A reply that ends in a turn of the event loop of its own has its outcome told at once.
        // Queued again it would wait behind what that turn handles next: on a start, the
        // launcher's first frame came between "Version"'s reply and "Init"'s request, and
        // Home's first frame before its news rows.
        settle(std::move(object), std::move(error));
        deliver();
    }
}

void DataTask::settle(QByteArray body, std::optional<Error> error) {
    outcomeReady_ = true;
    body_ = std::move(body);
    error_ = std::move(error);
}

void DataTask::complete(QByteArray body, std::optional<Error> error) {
    settle(std::move(body), std::move(error));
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
