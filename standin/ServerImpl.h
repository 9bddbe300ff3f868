#pragma once

// The server's inner state, shared by Server.cpp (dispatch) and Control.cpp (control API).

#include <httplib.h>
#include <sys/socket.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "standin/Db.h"
#include "standin/Registry.h"
#include "standin/Server.h"

namespace standin {

// A reply scripted through the control API, used for the next `times` requests of its op in
// place of the operation's own answer.
struct Script {
    int status = 200;
    QByteArray body;
    QByteArray contentType;
    std::vector<std::pair<QByteArray, QByteArray>> headers;  // "Location" of a redirect, ...
    int delayMs = 0;
    bool close = false;  // drop the connection without any reply, once the request is read whole
    bool own = false;    // after the delay the operation answers as usual
    bool gate = false;   // held until released, delayMs being only the ceiling
    int times = 1;
};

// httplib's server, listening with a longer queue of connections not yet accepted: it asks for
// 5, and a burst of clients beyond that (a page of pictures, a crowd of slow clients) waits out
// the seconds of SYN retries before the service sees them.
class HttpServer : public httplib::Server {
public:
    // Listening again on a listening socket only changes its queue length.
    void widenAcceptQueue() { ::listen(svr_sock_.load(), SOMAXCONN); }
};

struct Server::Impl {
    explicit Impl(Server& owner, Options o) : self(owner), options(std::move(o)) {}

    Server& self;
    Options options;
    Registry registry;
    Db db;
    HttpServer http;
    int port = 0;
    // The registry's listeners, each an HTTP server on a port of its own.
    struct Listener {
        QString name;
        std::unique_ptr<HttpServer> http;
        int port = 0;
    };
    std::vector<Listener> listeners;

    // Handlers run one at a time: operations read-modify-write the database freely.
    std::mutex opMutex;

    mutable std::mutex stateMutex;  // guards the members below
    QMap<QString, QJsonValue> knobs;
    QMap<QString, std::deque<Script>> scripts;
    std::deque<QJsonObject> requests;  // the latest options.keptRequests, oldest first
    QMap<QString, int> releases;       // releases of held requests, per op, not yet used
    bool stopping = false;             // held requests go on at once
    std::condition_variable released;

    std::mutex logMutex;
    QFile logFile;

    // The body comes apart from the request: POST and PUT bodies are read by us, not by
    // httplib, which would refuse url-encoded bodies over 8 KB.
    void dispatch(const QString& listener, const httplib::Request& req, httplib::Response& res,
                  const std::string& body, const httplib::MultipartFormDataItems& parts);
    // Serves every request of `http` through dispatch, as coming in on `listener`.
    void serve(HttpServer& http, const QString& listener);
    void control(const httplib::Request& req, httplib::Response& res, const std::string& body);
    std::optional<Script> takeScript(const QString& op);
    void writeLog(const QString& line);
};

// Shuts the connection a request arrived on, so the client gets no reply at all.
void dropConnection(const httplib::Request& req);

}  // namespace standin
