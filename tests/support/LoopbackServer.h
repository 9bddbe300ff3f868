#pragma once

#include <httplib.h>

#include <QString>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zt::test {

// A small HTTP server on 127.0.0.1 inside a test: register handlers on server(), call start(),
// point the client at url(...). It serves on a background thread and records every request it
// answered, before the client can see the answer.
class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string target;  // the request target as sent, query included
        std::string body;
        httplib::Headers headers;
        httplib::Params params;               // the query's fields, decoded
        httplib::MultipartFormDataMap files;  // the parts of a multipart body
        std::string header(const std::string& name) const;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }
    // Binds a free port and starts serving; returns the port.
    int start();
    // Stops serving and releases handlers waiting in hold(). Done by the destructor as well.
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString& path = QStringLiteral("/")) const;

    std::vector<Request> requests() const;
    size_t requestCount() const;

    // For a handler: waits ms milliseconds, or less when the server stops.
    void hold(int ms);

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::vector<Request> requests_;
};

// A loopback port on which nobody listens (connections are refused).
int closedLoopbackPort();

}  // namespace zt::test
