// The control API tests drive the service with: scripted replies, the list of received
// requests, knobs and signing a session in. Only loopback peers may use it.

#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>

#include "standin/Accounts.h"
#include "standin/ServerImpl.h"
#include "standin/Sessions.h"

namespace standin {

namespace {

// What a control call answers: an HTTP status and a JSON body.
struct ControlReply {
    int status = 200;
    QJsonDocument body;
};

ControlReply ok() {
    return {200, QJsonDocument(QJsonObject{{"ok", true}})};
}

ControlReply refuse(int status, const QString& why) {
    return {status, QJsonDocument(QJsonObject{{"error", why}})};
}

// A control call as its handler sees it: the request and its body, read as a JSON object.
struct ControlRequest {
    const httplib::Request& http;
    QJsonObject body;
};

using ControlHandler = ControlReply (*)(Server::Impl&, const ControlRequest&);

bool fromLoopback(const httplib::Request& req) {
    const QString addr = QString::fromStdString(req.remote_addr);
    return addr.startsWith(QLatin1String("127.")) || addr == QLatin1String("::1") ||
           addr.startsWith(QLatin1String("::ffff:127."));
}

// A body that reads as JSON goes out as JSON; anything else (an error page) as HTML.
QByteArray guessContentType(const QByteArray& body) {
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError ? "application/json; charset=utf-8"
                                                   : "text/html; charset=utf-8";
}

// POST script {"op", "status", "body", "contentType", "headers", "delayMs", "close", "own",
// "gate", "times"}: the next `times` requests of op get this reply in place of the operation's own;
// with "own" they are only held for delayMs and then answered by the operation itself; with "gate"
// as well they are held until a release of op (delayMs being the longest wait).
ControlReply script(Server::Impl& d, const ControlRequest& call) {
    const QJsonObject& body = call.body;
    const QString op = body.value("op").toString();
    if (op.isEmpty()) return refuse(400, QStringLiteral("\"op\" is required"));
    Script s;
    s.status = body.value("status").toInt(200);
    s.body = body.value("body").toString().toUtf8();
    s.contentType = body.contains("contentType") ? body.value("contentType").toString().toUtf8()
                                                 : guessContentType(s.body);
    const QJsonObject headers = body.value("headers").toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        s.headers.emplace_back(it.key().toUtf8(), it.value().toString().toUtf8());
    s.delayMs = qMax(0, body.value("delayMs").toInt(0));
    s.close = body.value("close").toBool(false);
    s.own = body.value("own").toBool(false);
    s.gate = body.value("gate").toBool(false);
    s.times = body.value("times").toInt(1);
    if (s.times < 1) return refuse(400, QStringLiteral("\"times\" must be at least 1"));
    std::lock_guard lock(d.stateMutex);
    d.scripts[op].push_back(s);
    return ok();
}

// POST release {"op"}: the oldest request of op held by a gate (or the next one to be held)
// goes on.
ControlReply release(Server::Impl& d, const ControlRequest& call) {
    const QString op = call.body.value("op").toString();
    if (op.isEmpty()) return refuse(400, QStringLiteral("\"op\" is required"));
    {
        std::lock_guard lock(d.stateMutex);
        ++d.releases[op];
    }
    d.released.notify_all();
    return ok();
}

// GET requests[?op=NAME]: the requests received so far, oldest first.
ControlReply listRequests(Server::Impl& d, const ControlRequest& call) {
    const QString op = QString::fromStdString(call.http.get_param_value("op"));
    QJsonArray list;
    std::lock_guard lock(d.stateMutex);
    for (const QJsonObject& r : d.requests)
        if (op.isEmpty() || r.value("op").toString() == op) list.append(r);
    return {200, QJsonDocument(list)};
}

// POST reset-requests: forgets the requests received so far.
ControlReply resetRequests(Server::Impl& d, const ControlRequest&) {
    std::lock_guard lock(d.stateMutex);
    d.requests.clear();
    return ok();
}

// POST set {"key", "value"}: changes a knob.
ControlReply setKnob(Server::Impl& d, const ControlRequest& call) {
    QString why;
    if (!d.self.setKnob(call.body.value("key").toString(), call.body.value("value"), &why))
        return refuse(400, why);
    return ok();
}

// POST session {"sid", "account"}: makes the session if unknown and signs it in to the account
// with that phone number (or out, without one).
ControlReply signSessionIn(Server::Impl& d, const ControlRequest& call) {
    const QString sid = call.body.value("sid").toString();
    if (sid.isEmpty()) return refuse(400, QStringLiteral("\"sid\" is required"));
    std::lock_guard lock(d.opMutex);
    try {
        QString accountId;
        if (call.body.value("account").isString()) {
            const QString phone = call.body.value("account").toString();
            accountId = accounts::byPhone(d.db, phone).value("account_id").toString();
            if (accountId.isEmpty())
                return refuse(404, QStringLiteral("no account with phone %1").arg(phone));
        }
        sessions::ensure(d.db, sid);
        sessions::setAccount(d.db, sid, accountId);
    } catch (const std::exception& e) {
        return refuse(500, QString::fromUtf8(e.what()));
    }
    return ok();
}

struct ControlCall {
    const char* method;
    const char* name;  // the path below "/__control/"
    ControlHandler handler;
};

constexpr ControlCall kControlCalls[] = {
    {"POST", "script", script},        {"POST", "release", release},
    {"GET", "requests", listRequests}, {"POST", "reset-requests", resetRequests},
    {"POST", "set", setKnob},          {"POST", "session", signSessionIn},
};

const ControlCall* findControlCall(const std::string& method, const QString& name) {
    for (const ControlCall& call : kControlCalls)
        if (method == call.method && name == QLatin1String(call.name)) return &call;
    return nullptr;
}

ControlReply answerControl(Server::Impl& d, const httplib::Request& req,
                           const std::string& rawBody) {
    if (!fromLoopback(req))
        return refuse(403, QStringLiteral("the control API answers loopback peers only"));
    const QString name = QString::fromStdString(req.path).mid(int(strlen("/__control/")));
    const ControlCall* call = findControlCall(req.method, name);
    if (!call)
        return refuse(
            404,
            QStringLiteral("no control call %1 %2").arg(QString::fromStdString(req.method), name));

    ControlRequest request{req, {}};
    if (!rawBody.empty() && req.method == "POST") {
        QJsonParseError error;
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromStdString(rawBody), &error);
        if (!doc.isObject())
            return refuse(
                400, QStringLiteral("the body must be a JSON object: %1").arg(error.errorString()));
        request.body = doc.object();
    }
    return call->handler(d, request);
}

}  // namespace

void Server::Impl::control(const httplib::Request& req, httplib::Response& res,
                           const std::string& rawBody) {
    const ControlReply reply = answerControl(*this, req, rawBody);
    res.status = reply.status;
    res.set_content(reply.body.toJson(QJsonDocument::Compact).toStdString(),
                    "application/json; charset=utf-8");
}

}  // namespace standin
