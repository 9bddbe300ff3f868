#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPRequest.h"
#include "platform/net/HTTPResponse.h"
#include "platform/net/ResponseSerializer.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {

// One HTTP request in flight, made by HTTPSessionManager. The task keeps itself alive until its
// callback has run; a holder of the pointer can still read it afterwards. Main thread only.
//
// A GET (or HEAD) may be sent again by Qt when its connection drops before a reply; a request of
// any other method (POST, PUT, DELETE, multipart) reaches the network at most once: a connection
// that drops after sending it fails the task with -1005 (connection lost). A redirect is
// followed only on the origin the request went to; one to another host fails the task with
// -1011 and sends nothing there (unless its Limits let it), as does a 307 or 308 answering a
// request sent at most once.
//
// A reply's body has a ceiling and its transfer a deadline (Limits); at most kMaxInFlight tasks
// are on the network at once, and the others wait their turn in the order they were made.
class DataTask : public std::enable_shared_from_this<DataTask> {
public:
    // Numbered as the phone platform numbers its task states.
    enum class State { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };

    // Where a redirect may lead. The service's requests carry the session (a header, its
    // parameters): they stay on the origin they were sent to. A picture carries nothing of the
    // student's and may be served from another host, never from https to http.
    enum class Redirects { SameOrigin, NoLessSafe };

    // What a task may take of the network; 0 or less in any of the numbers means no limit.
    struct Limits {
        qint64 idleTimeoutMs = 0;      // -1001 when no byte has moved for this long
        qint64 maximumReplyBytes = 0;  // -1103 when the body announces or brings more
        qint64 deadlineMs = 0;         // -1001 when the transfer takes longer, bytes or not
        Redirects redirects = Redirects::SameOrigin;  // -1011 for one it may not follow
    };

    // Why a task ended before its reply could be read: a cancel (-999), a time-out (-1001), a
    // body past its ceiling (-1103), a redirect it may not follow (-1011).
    enum class Ending { None, Cancelled, TimedOut, TooLarge, RedirectRefused };

    // Each request sent at most once holds a connection and a thread of its own while on the
    // network: a few dozen at once are far more than a screen sends, and far fewer than the
    // descriptors a process has.
    static constexpr int kMaxInFlight = 32;

    using Success = std::function<void(const std::shared_ptr<DataTask>&, const QByteArray& body)>;
    using Failure = std::function<void(const std::shared_ptr<DataTask>&, const Error& error)>;

    // Makes both callbacks do nothing once `owner` is gone, so they may capture it freely.
    static void bindToOwner(const QObject* owner, Success& success, Failure& failure);

    // Opens a connection to the origin (scheme, host, port) of `url` ahead of a request sent at
    // most once that is about to go there (the session's "Init", while "Version" is on its
    // way): the next such request to that origin, made within kPreparedConnectionMs, takes it
    // instead of opening its own. Nothing has been sent on it then, as on a connection of the
    // request's own; one not taken by then is closed. A newer one replaces it.
    static void prepareConnection(const QUrl& url);
    // Well under the time a server keeps a connection that has sent nothing.
    static constexpr int kPreparedConnectionMs = 2000;

    ~DataTask();
    DataTask(const DataTask&) = delete;
    DataTask& operator=(const DataTask&) = delete;

    quint64 taskIdentifier() const { return identifier_; }
    // Running until the callback is about to run (then Completed); Canceling from cancel() on.
    State state() const { return state_; }
    // Stops a task that has not completed: its failure callback then gets -999 (cancelled) in
    // kURLErrorDomain. Does nothing once the task has completed or is already being cancelled.
    void cancel();

    const HTTPRequest& originalRequest() const { return request_; }
    // The reply's status and headers; status 0 while no reply has arrived.
    const HTTPResponse& response() const { return response_; }
    // The error the failure callback got, once completed.
    const std::optional<Error>& error() const { return error_; }

    // Tasks made whose callback has not run yet (tests and diagnostics). Main thread only.
    static int unfinishedCount();
    // Tasks on the network now, at most kMaxInFlight (tests and diagnostics). Main thread only.
    static int inFlightCount();

private:
    friend class HTTPSessionManager;
    DataTask(HTTPRequest request, Limits limits, std::shared_ptr<ResponseSerializer> serializer,
             Success success, Failure failure);
    // Sends the request, or queues it while kMaxInFlight are on the network, or fails it (later,
    // on the main thread) with `failure` without sending.
    void start(std::optional<Error> failure);
    void send();
    // Gives the task's place on the network to the next waiting task.
    void leaveNetwork();
    static void sendWaiting();
    // A time-out on the platform clock that runs onTimeout (the idle one, the deadline).
    struct Timer {
        Clock* clock = nullptr;
        Clock::TimerId id = 0;
    };
    void arm(Timer& timer, qint64 ms);
    void disarm(Timer& timer);
    void armTimeout();  // the idle time-out, again from now
    void disarmTimers();
    void onTimeout();
    // Ends the transfer for `why`; onFinished tells the failure it makes.
    void stop(Ending why);
    bool mayFollowRedirect(const QUrl& target, bool sendOnce, int status) const;
    void onMetaData();
    void onBodyArrived();
    // Appends what the reply has to the body so far.
    void takeBody(QNetworkReply& reply);
    // Whether the reply ended in a turn of the event loop of its own (its finished signal) or
    // inside a call of ours (it was over already as it was sent).
    enum class Turn { OwnTurn, InsideACall };
    void onFinished(Turn turn);
    void settle(QByteArray body, std::optional<Error> error);    // the outcome, not yet told
    void complete(QByteArray body, std::optional<Error> error);  // settled, told in a later turn
    void deliver();

    quint64 identifier_;
    HTTPRequest request_;
    HTTPResponse response_;
    Limits limits_;
    std::shared_ptr<ResponseSerializer> serializer_;
    Success success_;
    Failure failure_;

    State state_ = State::Running;
    QPointer<QNetworkReply> reply_;
    // The access manager of a request sent at most once (a connection of its own).
    QPointer<QNetworkAccessManager> ownManager_;
    Ending ending_ = Ending::None;
    bool waiting_ = false;    // queued for a place on the network
    bool onNetwork_ = false;  // counted in inFlightCount()
    QUrl sentTo_;             // where the request is, after the redirects followed so far
    bool outcomeReady_ = false;
    QByteArray received_;  // the body so far, while the reply is on its way
    QByteArray body_;
    std::optional<Error> error_;
    bool unfinished_ = true;  // counted in unfinishedCount()
    Timer idle_;
    Timer deadline_;
};

}  // namespace platform
