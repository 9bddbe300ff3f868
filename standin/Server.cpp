/*
 * Runs the HTTP service. start opens the log, runs every area into the registry and applies --set
 * knobs. It then opens the database, runs the schemas and then the seeds, and binds the main port
 * and each listener's port; run serves them until stop. Each request, except "/__control/" paths
 * on the main port, goes through dispatch, which parses it into a Context, records it for the
 * control API, builds its log line and tries the answer steps in order. stateMutex guards scripts,
 * releases, knobs, the request record and stopping; opMutex lets one handler run at a time;
 * logMutex serializes log writes.
 */
#include "standin/Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "standin/ServerImpl.h"
#include "standin/Sessions.h"
#include "standin/Workers.h"

namespace standin {

namespace {

// Connections served at once; beyond this they wait for a free thread.
constexpr size_t kMaxConnections = 256;
// How long a client may pause mid-request before its connection is dropped.
constexpr std::chrono::seconds kReadTimeout{1};

// Headers httplib adds to a request for its own bookkeeping; they never came from the client.
bool isPseudoHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

// Splits on '&' and then on the first '='. '+' becomes a space before percent-decoding, so "%2B"
// still decodes to '+'. A repeated name keeps its last value, and a pair without '=' gets an empty
// value: "a=1&a=2&b" gives a="2", b="".
QMap<QString, QString> parseUrlEncoded(const QByteArray& text) {
    QMap<QString, QString> fields;
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QJsonObject toJson(const QMap<QString, QString>& map) {
    QJsonObject o;
    for (auto it = map.cbegin(); it != map.cend(); ++it) o.insert(it.key(), it.value());
    return o;
}

bool isSecretField(const QString& name) {
    return name.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("pwd"), Qt::CaseInsensitive);
}

// Fields whose name contains "password" or "pwd" in any case are masked. For example,
// loginPwd=abcdefgh shows as loginPwd=ab****gh.
QString describe(const QMap<QString, QString>& fields) {
    QStringList parts;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        parts << it.key() + '=' + (isSecretField(it.key()) ? masked(it.value()) : it.value());
    return '{' + parts.join(QLatin1String(", ")) + '}';
}

// The op a request counts under: its route's name, else the last segment of its path.
QString opForPath(const QString& path) {
    // "/portal/login" gives "login". A path ending in '/' has an empty last segment, so the whole
    // path is used.
    const QString last = path.section('/', -1);
    return last.isEmpty() ? path : last;
}

// HEAD counts as GET. Any other method gives 0, which matches no route's bits, so such a request
// gets 405.
Methods methodBit(const std::string& m) {
    if (m == "GET" || m == "HEAD") return GET;
    if (m == "POST") return POST;
    if (m == "PUT") return PUT;
    if (m == "DELETE") return DELETE;
    return 0;
}

void applyReply(httplib::Response& res, const Reply& reply) {
    res.status = reply.httpStatus;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name.toStdString(), value.toStdString());
    // Straight from the reply's bytes: a popular topic's reply is megabytes.
    res.set_content(reply.body.constData(), size_t(reply.body.size()),
                    reply.contentType.toStdString());
}

// Other address families give -1, which never equals a request's port.
int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

}  // namespace

// Four characters or fewer become all stars and empty stays empty. "abcdef" becomes "ab**ef".
QString masked(const QString& secret) {
    if (secret.size() <= 4) return QString(secret.size(), '*');
    return secret.left(2) + QString(secret.size() - 4, '*') + secret.right(2);
}

void dropConnection(const httplib::Request& req) {
    // httplib does not hand its socket to handlers; find it among our descriptors by the two
    // ends of the connection.
    std::error_code ec;
    // Entries that are not numbers are skipped, and so are descriptors that are not connected
    // sockets, since getpeername fails on them. If nothing matches, the request is left as it is.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_storage peer{}, local{};
        socklen_t peerLen = sizeof peer, localLen = sizeof local;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        // The match uses only the two ports. shutdown ends both directions while the descriptor
        // stays open for httplib to close.
        if (portOf(peer) == req.remote_port && portOf(local) == req.local_port) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// --- dispatch ---------------------------------------------------------------------------------

std::optional<Script> Server::Impl::takeScript(const QString& op) {
    // Returns a copy of the op's first script and spends one of its uses. A script with times 2 is
    // returned twice and then popped; times 0 or below is popped after one use. An op whose queue
    // empties is removed.
    std::lock_guard lock(stateMutex);
    auto it = scripts.find(op);
    if (it == scripts.end() || it->empty()) return std::nullopt;
    Script s = it->front();
    if (--it->front().times <= 0) it->pop_front();
    if (it->empty()) scripts.erase(it);
    return s;
}

namespace {

// A request on its way through dispatch: what the operation sees, the route it names (null for
// a path nothing serves) and the log line written once it is answered.
struct Incoming {
    const httplib::Request& http;
    httplib::Response& res;
    Context ctx;
    const Registry::Route* route;
    QString line;
};

Context readContext(Server::Impl& d, const QString& listener, const httplib::Request& req,
                    const Registry::Route* route, const std::string& body,
                    const httplib::MultipartFormDataItems& parts) {
    const QString path = qs(req.path);
    Context ctx{d.self, d.db};
    ctx.listener = listener;
    ctx.op = route ? route->op : opForPath(path);
    ctx.method = qs(req.method);
    ctx.path = path;
    // The query is read from the raw target, so it is the text after the first '?',
    // percent-decoded here.
    const std::string::size_type q = req.target.find('?');
    if (q != std::string::npos)
        ctx.query = parseUrlEncoded(QByteArray::fromStdString(req.target.substr(q + 1)));
    for (const auto& [name, value] : req.headers) {
        if (isPseudoHeader(name)) continue;
        const QString key = qs(name);
        const QString prior = ctx.headers.value(key);
        // A repeated header is joined with ", ". If an earlier value was empty, it is replaced
        // instead of joined.
        ctx.headers.insert(key, prior.isEmpty() ? qs(value) : prior + ", " + qs(value));
    }
    // header() ignores case, so "sid" or "Sid" names the session too.
    ctx.sid = ctx.header(QStringLiteral("SID"));
    const std::string contentType = req.get_header_value("Content-Type");
    // This is a prefix test, so a "; charset=..." suffix still counts as url-encoded.
    if (contentType.rfind("application/x-www-form-urlencoded", 0) == 0)
        ctx.form = parseUrlEncoded(QByteArray::fromStdString(body));
    // A multipart part without a filename becomes a form field and overwrites a url-encoded field
    // of the same name; the other parts become files.
    for (const httplib::MultipartFormData& part : parts) {
        if (part.filename.empty())
            ctx.form.insert(qs(part.name), qs(part.content));
        else
            ctx.files.append(FilePart{qs(part.name), qs(part.filename), qs(part.content_type),
                                      QByteArray::fromStdString(part.content)});
    }
    return ctx;
}

// Adds the request to the list the control API hands out.
void record(Server::Impl& d, const Context& ctx) {
    // Only the files' names, types and sizes are kept, not their bytes.
    QJsonArray fileList;
    for (const FilePart& f : ctx.files)
        fileList.append(QJsonObject{{"name", f.name},
                                    {"filename", f.filename},
                                    {"contentType", f.contentType},
                                    {"size", f.content.size()}});
    std::lock_guard lock(d.stateMutex);
    d.requests.push_back(QJsonObject{{"op", ctx.op},
                                     {"method", ctx.method},
                                     {"path", ctx.path},
                                     {"query", toJson(ctx.query)},
                                     {"form", toJson(ctx.form)},
                                     {"headers", toJson(ctx.headers)},
                                     {"files", fileList}});
    while (d.requests.size() > size_t(std::max(0, d.options.keptRequests))) d.requests.pop_front();
}

// The log line of a request, secrets masked; the outcome is appended once it is known.
QString logLine(const Context& ctx) {
    QString line = QStringLiteral("%1 %2 %3 op=%4")
                       .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), ctx.method,
                            ctx.path, ctx.op);
    if (!ctx.listener.isEmpty()) line += " on=" + ctx.listener;
    if (!ctx.query.isEmpty()) line += " query=" + describe(ctx.query);
    if (!ctx.form.isEmpty()) line += " form=" + describe(ctx.form);
    for (const FilePart& f : ctx.files)
        line +=
            QStringLiteral(" file=%1:%2(%3 bytes)").arg(f.name, f.filename).arg(f.content.size());
    if (!ctx.sid.isEmpty()) line += " SID=" + masked(ctx.sid);
    return line;
}

// The ways a request is answered, tried in order: each answers and returns true, or leaves the
// request to the next.

// A reply scripted through the control API comes first, even for paths nothing serves.
bool answerScripted(Server::Impl& d, Incoming& in) {
    // Scripts are looked up by op. For a path with no route, the op is its last segment, so a
    // script answers there before the 404 step. Delays run outside opMutex, so other requests go
    // on meanwhile.
    std::optional<Script> script = d.takeScript(in.ctx.op);
    if (!script) return false;
    // A gated request waits up to delayMs for a release of its op, or for stop. freed is also true
    // when stopping ended the wait.
    if (script->gate) {
        std::unique_lock lock(d.stateMutex);
        const bool freed =
            d.released.wait_for(lock, std::chrono::milliseconds(script->delayMs),
                                [&] { return d.stopping || d.releases.value(in.ctx.op) > 0; });
        // A pending release is spent here even after a timeout.
        if (d.releases.value(in.ctx.op) > 0) --d.releases[in.ctx.op];
        lock.unlock();
        d.writeLog(in.line + (freed ? QStringLiteral(" -> held until released")
                                    : QStringLiteral(" -> held, never released")));
        // A gated "own" script only holds the request and then passes it to the real handler.
        // Returning here skips the "held N ms" line below.
        if (script->own) return false;
    } else if (script->delayMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(script->delayMs));
    }
    if (script->own) {
        d.writeLog(in.line + QStringLiteral(" -> held %1 ms").arg(script->delayMs));
        return false;
    }
    // A gated script without "own" continues here after the wait, to a drop or a scripted reply.
    if (script->close) {
        d.writeLog(in.line + " -> scripted: connection dropped");
        dropConnection(in.http);
        return true;
    }
    Reply reply = Reply::text(script->status, script->body, script->contentType);
    reply.headers = script->headers;
    applyReply(in.res, reply);
    d.writeLog(in.line + QStringLiteral(" -> scripted %1").arg(script->status));
    return true;
}

// No route matched, so the request gets an empty 404.
bool answerUnknownPath(Server::Impl& d, Incoming& in) {
    if (in.route) return false;
    applyReply(in.res, Reply::empty(404));
    d.writeLog(in.line + " -> 404 no such operation");
    return true;
}

bool answerWrongMethod(Server::Impl& d, Incoming& in) {
    // in.route is set here, because answerUnknownPath has already answered every request without a
    // route.
    if (in.route->methods & methodBit(in.http.method)) return false;
    applyReply(in.res, Reply::empty(405));
    d.writeLog(in.line + " -> 405");
    return true;
}

bool answerOperation(Server::Impl& d, Incoming& in) {
    Reply reply;
    {
        // Operations run one at a time: they read-modify-write the database freely.
        std::lock_guard lock(d.opMutex);
        try {
            // The session lookup runs under opMutex, like the handler, because it reads the
            // database.
            if (!in.ctx.sid.isEmpty()) in.ctx.session = sessions::find(d.db, in.ctx.sid);
            reply = in.route->handler(in.ctx);
        } catch (const std::exception& e) {
            reply = Reply::empty(500);
            in.line += QStringLiteral(" [failed: %1]").arg(QString::fromUtf8(e.what()));
        }
    }
    applyReply(in.res, reply);
    d.writeLog(in.line + QStringLiteral(" -> %1").arg(reply.httpStatus));
    return true;
}

using Answer = bool (*)(Server::Impl&, Incoming&);
// The order matters. answerWrongMethod reads in.route, which is set only once answerUnknownPath
// has passed. answerOperation always answers, so the loop always ends there.
constexpr Answer kAnswers[] = {answerScripted, answerUnknownPath, answerWrongMethod,
                               answerOperation};

}  // namespace

void Server::Impl::dispatch(const QString& listener, const httplib::Request& req,
                            httplib::Response& res, const std::string& body,
                            const httplib::MultipartFormDataItems& parts) {
    // The control API lives only on the main port. On a listener, a "/__control/" path is routed
    // like any other.
    if (listener.isEmpty() && req.path.rfind("/__control/", 0) == 0) {
        control(req, res, body);
        return;
    }
    const std::string::size_type q = req.target.find('?');
    // The raw query, still percent-encoded, is what route matching compares.
    const QString rawQuery = q == std::string::npos ? QString() : qs(req.target.substr(q + 1));
    const Registry::Route* route = registry.find(listener, qs(req.path), rawQuery);
    // The request is recorded and its log line is built before any answer step, so scripted and
    // 404 requests appear in both.
    Incoming in{req, res, readContext(*this, listener, req, route, body, parts), route, {}};
    record(*this, in.ctx);
    in.line = logLine(in.ctx);
    for (Answer answer : kAnswers)
        if (answer(*this, in)) return;
}

// When the log is not open, the line is dropped. Each line is flushed so the log can be read while
// the service runs.
void Server::Impl::writeLog(const QString& line) {
    std::lock_guard lock(logMutex);
    if (!logFile.isOpen()) return;
    logFile.write(line.toUtf8() + '\n');
    logFile.flush();
}

// --- Server -----------------------------------------------------------------------------------

Server::Server(Options options) : d(std::make_unique<Impl>(*this, std::move(options))) {}

Server::~Server() = default;

bool Server::start(QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (d->options.dataDir.isEmpty()) return fail(QStringLiteral("--data DIR is required"));
    if (!QDir().mkpath(d->options.dataDir))
        return fail(QStringLiteral("cannot create %1").arg(d->options.dataDir));

    d->logFile.setFileName(QDir(d->options.dataDir).filePath(QStringLiteral("standin.log")));
    if (!d->logFile.open(QIODevice::Append | QIODevice::Text))
        return fail(QStringLiteral("cannot open %1").arg(d->logFile.fileName()));

    // Areas are registered before the --set knobs are applied, so only knobs some area declared
    // can be set.
    for (const auto& [name, fn] : areas()) fn(d->registry);
    d->knobs = d->registry.knobs();
    for (const auto& [key, text] : d->options.knobs) {
        // A value that reads as JSON (a number, true, a quoted text) is taken as such; anything
        // else is a text.
        const QJsonDocument doc = QJsonDocument::fromJson(("[" + text + "]").toUtf8());
        const QJsonValue value =
            doc.isArray() && doc.array().size() == 1 ? doc.array().first() : QJsonValue(text);
        QString why;
        if (!setKnob(key, value, &why)) return fail(why);
    }

    QString dbError;
    const QString dbPath = QDir(d->options.dataDir).filePath(QStringLiteral("standin.db"));
    if (!d->db.open(dbPath, &dbError))
        return fail(QStringLiteral("cannot open %1: %2").arg(dbPath, dbError));
    try {
        // Schemas run before seeds because seeds write into those tables. A DbError from either
        // ends start with a failure.
        for (const QString& sql : d->registry.schemas()) d->db.exec(sql);
        for (const auto& seed : d->registry.seeds()) seed(*this, d->db);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("database: %1").arg(QString::fromUtf8(e.what())));
    }

    // Handlers are installed before binding, so the first accepted connection already has a route.
    d->serve(d->http, QString());
    const std::string host = d->options.host.toStdString();
    // With port 0, the port chosen by the system is stored so port() and apiBase report it.
    if (d->options.port == 0) {
        d->port = d->http.bind_to_any_port(host);
        if (d->port <= 0) return fail(QStringLiteral("cannot listen on %1").arg(d->options.host));
    } else {
        if (!d->http.bind_to_port(host, d->options.port))
            return fail(
                QStringLiteral("cannot listen on %1:%2").arg(d->options.host).arg(d->options.port));
        d->port = d->options.port;
    }
    d->http.widenAcceptQueue();
    // Each listener gets its own server on a free port, bound with the same host and settings as
    // the main one.
    for (const QString& name : d->registry.listeners()) {
        Impl::Listener listener{name, std::make_unique<HttpServer>(), 0};
        d->serve(*listener.http, name);
        listener.port = listener.http->bind_to_any_port(host);
        if (listener.port <= 0)
            return fail(QStringLiteral("cannot listen for %1 on %2").arg(name, d->options.host));
        listener.http->widenAcceptQueue();
        d->writeLog(QStringLiteral("%1 %2 listening on %3:%4")
                        .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), name,
                             d->options.host)
                        .arg(listener.port));
        d->listeners.push_back(std::move(listener));
    }
    d->writeLog(QStringLiteral("%1 listening on %2:%3")
                    .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), d->options.host)
                    .arg(d->port));
    return true;
}

// Each listener is served on a thread of its own and the main port on the calling thread.
// listen_after_bind blocks until that server stops, and then the listener threads are joined.
void Server::run() {
    std::vector<std::thread> others;
    for (Impl::Listener& listener : d->listeners)
        others.emplace_back([&listener] { listener.http->listen_after_bind(); });
    d->http.listen_after_bind();
    for (std::thread& t : others) t.join();
}

void Server::stop() {
    {
        // stopping is set under the lock before the notify, so a gated request waiting in
        // answerScripted sees it and stops holding.
        std::lock_guard lock(d->stateMutex);
        d->stopping = true;
    }
    d->released.notify_all();
    for (Impl::Listener& listener : d->listeners) listener.http->stop();
    d->http.stop();
}

int Server::port() const {
    return d->port;
}

int Server::port(const QString& listener) const {
    for (const Impl::Listener& l : d->listeners)
        if (l.name == listener) return l.port;
    // An unknown listener name gives 0.
    return 0;
}

QStringList Server::listeners() const {
    QStringList names;
    for (const Impl::Listener& l : d->listeners) names << l.name;
    return names;
}

void Server::Impl::serve(HttpServer& server, const QString& listener) {
    // Each connection gets a thread of its own, so a scripted delay or a slow client never
    // stalls the others.
    server.new_task_queue = [] { return new Workers(kMaxConnections); };
    // A client that stops sending mid-request is dropped: a request reaches us over loopback in
    // one go, so a pause this long means the peer is stalled, not slow.
    server.set_read_timeout(kReadTimeout);
    // Headers and body go out in separate writes; with Nagle's algorithm on, the body would wait
    // for the client's delayed acknowledgement of the headers (40 ms) on every kept-alive request.
    server.set_tcp_nodelay(true);
    // For GET and DELETE, httplib has already read the request; its file parts are copied so
    // dispatch sees one shape for every method.
    auto plain = [this, listener](const httplib::Request& req, httplib::Response& res) {
        httplib::MultipartFormDataItems parts;
        for (const auto& [name, part] : req.files) parts.push_back(part);
        dispatch(listener, req, res, req.body, parts);
    };
    auto withBody = [this, listener](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) {
        std::string body;
        httplib::MultipartFormDataItems parts;
        // POST and PUT bodies are read here. Each multipart header adds a part, and the data after
        // it is appended to that part.
        if (req.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData& header) {
                    parts.push_back(header);
                    return true;
                },
                [&](const char* data, size_t size) {
                    // This relies on each part's header callback running before its data, so parts
                    // is not empty.
                    parts.back().content.append(data, size);
                    return true;
                });
        } else {
            reader([&](const char* data, size_t size) {
                body.append(data, size);
                return true;
            });
        }
        dispatch(listener, req, res, body, parts);
    };
    // The pattern ".*" sends every path to dispatch, which does the routing itself.
    server.Get(".*", plain);
    server.Delete(".*", plain);
    server.Post(".*", withBody);
    server.Put(".*", withBody);
}

const Options& Server::options() const {
    return d->options;
}

// API addresses use announce and web addresses use webHost; both use the main port.
QString Server::apiBase() const {
    return QStringLiteral("http://%1:%2/api").arg(d->options.announce).arg(d->port);
}

QString Server::webBase() const {
    return QStringLiteral("http://%1:%2").arg(d->options.webHost).arg(d->port);
}

QJsonValue Server::knob(const QString& key) const {
    std::lock_guard lock(d->stateMutex);
    return d->knobs.value(key);
}

// Only keys an area registered can be set. An unknown key fails and lists the known keys in the
// error.
bool Server::setKnob(const QString& key, const QJsonValue& value, QString* error) {
    std::lock_guard lock(d->stateMutex);
    if (!d->knobs.contains(key)) {
        if (error)
            *error = QStringLiteral("unknown knob \"%1\" (known: %2)")
                         .arg(key, d->knobs.keys().join(QLatin1String(", ")));
        return false;
    }
    d->knobs.insert(key, value);
    return true;
}

void Server::log(const QString& line) {
    // Each line gets the same timestamp prefix that request lines use.
    d->writeLog(QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + ' ' + line);
}

Db& Server::db() {
    return d->db;
}

}  // namespace standin
