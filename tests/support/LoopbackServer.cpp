#include "tests/support/LoopbackServer.h"

#include <QTcpServer>
#include <algorithm>
#include <chrono>

namespace zt::test {

// Compares names without regard to case and returns the first match's value. An absent header
// gives an empty string.
std::string LoopbackServer::Request::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            return value;
        }
    }
    return {};
}

LoopbackServer::LoopbackServer() {
    // One request a connection: a connection kept alive would hold stop() for seconds.
    server_.set_keep_alive_max_count(1);
    // Recorded after the handler ran and before the answer is written.
    server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        Request r{req.method, req.path, req.target, req.body, req.headers, req.params, req.files};
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(r));
    });
}

LoopbackServer::~LoopbackServer() {
    stop();
}

int LoopbackServer::start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    // A port of 0 or less means binding failed: it is returned as is, and no thread starts.
    if (port_ <= 0) return port_;
    // start() then waits until the server reports running, so a client that connects right after
    // start() returns finds it serving.
    thread_ = std::thread([this]() { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void LoopbackServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // The flag makes a second call, such as the destructor's after an explicit stop(), return
        // at once.
        if (stopped_) return;
        stopped_ = true;
    }
    // Handlers blocked in hold() are woken first so they return, and join() does not have to wait
    // out their delays.
    stopping_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

QString LoopbackServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void LoopbackServer::hold(int ms) {
    std::unique_lock lock(mutex_);
    // The predicate makes a hold that begins after stop() return at once.
    stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this]() { return stopped_; });
}

int closedLoopbackPort() {
    // The system hands out a free port; once closed, connecting to it is refused.
    QTcpServer probe;
    // Port 0 asks the system for any free port.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace zt::test
