#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace standin {

class Db;
class Server;

// HTTP methods an operation answers to; combine with |.
enum Method : unsigned { GET = 1, POST = 2, PUT = 4, DELETE = 8 };
using Methods = unsigned;

// A session of the JSON API, named by the "SID" header; signed in when it has an account.
struct Session {
    QString sid;
    QString accountId;  // empty when not signed in
    bool signedIn() const { return !accountId.isEmpty(); }
};

// A part of a multipart request that carries a file.
struct FilePart {
    QString name;
    QString filename;
    QString contentType;
    QByteArray content;
};

// What a handler answers: an HTTP status, a body and its type, and extra headers.
struct Reply {
    int httpStatus = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    std::vector<std::pair<QByteArray, QByteArray>> headers;

    static Reply json(const QJsonObject& object, int httpStatus = 200);
    static Reply json(const QJsonArray& array, int httpStatus = 200);
    // The bare envelope of the JSON API: {"Status": status, "Msg": msg}.
    static Reply envelope(int status, const QString& msg = QString());
    static Reply text(int httpStatus, const QByteArray& body,
                      const QByteArray& contentType = "text/plain; charset=utf-8");
    static Reply empty(int httpStatus) { return text(httpStatus, QByteArray()); }
};

// One request as a handler sees it. Handlers run one at a time, so they may read and write
// the database without further locking.
struct Context {
    Server& server;
    Db& db;
    QString listener;  // the port it arrived on: "" for the main port, else the listener's name
    QString op;
    QString method;
    QString path;
    QMap<QString, QString> query;
    QMap<QString, QString>
        form;  // url-encoded body fields, or the plain fields of a multipart body
    QList<FilePart> files;
    QMap<QString, QString> headers;
    QString sid;                     // the "SID" header, empty when absent
    std::optional<Session> session;  // the session it names, when the service knows it

    // A form field, else the query field of that name, else fallback.
    QString param(const QString& name, const QString& fallback = QString()) const;
    bool has(const QString& name) const { return form.contains(name) || query.contains(name); }
    QString header(const QString& name) const;  // case-insensitive
    // The session it names has a signed-in account.
    bool signedIn() const { return session && session->signedIn(); }
};

// What a request that needs a signed-in session is told without one. Each service answers it in
// its own form: an envelope, a JSON body with a failing HTTP status, a page.
inline const QString kSignInFirst = QStringLiteral("请先登录");

using Handler = std::function<Reply(Context&)>;

// Everything the service answers, gathered from its areas at start-up.
class Registry {
public:
    struct Route {
        QString op;
        Methods methods;
        QString path;  // exact path, or path and exact query ("/portal/pws?t=li")
        Handler handler;
        QString listener;  // "" for the main port
    };

    // An operation of the JSON API at "/api/<name>".
    void op(const QString& name, Methods methods, Handler handler);
    // An operation at a path of its own (captive portals, payment server, web pages). The op
    // name is what the control API scripts and lists it by.
    // With a listener, it is served on that listener's port only.
    void route(const QString& op, Methods methods, const QString& path, Handler handler,
               const QString& listener = QString());
    // A port of its own for a peer the application reaches at its own address (the captive
    // portals). It is bound at start, next to the main port, and reported the same way.
    void listener(const QString& name);
    // A value tests may change at run time (POST /__control/set) or at start (--set key=value).
    void knob(const QString& key, const QJsonValue& initial);
    // Table definitions (run at every start, so write them with IF NOT EXISTS).
    void schema(const QString& sql);
    // Sample data, run after every area's schema at every start (so write it idempotently).
    void seed(std::function<void(Server&, Db&)> fn);

    const Route* find(const QString& listener, const QString& path, const QString& query) const;
    const std::vector<Route>& routes() const { return routes_; }
    const QMap<QString, QJsonValue>& knobs() const { return knobs_; }
    const QStringList& schemas() const { return schemas_; }
    const QStringList& listeners() const { return listeners_; }
    const std::vector<std::function<void(Server&, Db&)>>& seeds() const { return seeds_; }

private:
    std::vector<Route> routes_;
    QMap<QString, QJsonValue> knobs_;
    QStringList schemas_;
    QStringList listeners_;
    std::vector<std::function<void(Server&, Db&)>> seeds_;
};

// An area of the service (init, accounts, square, portals, payment...) registers its
// operations, knobs, tables and sample data in one function, declared with STANDIN_AREA in its
// own source file; nothing else needs an edit.
using AreaFn = void (*)(Registry&);
bool addArea(const char* name, AreaFn fn);
// The areas in name order.
std::vector<std::pair<QString, AreaFn>> areas();

}  // namespace standin

#define STANDIN_AREA(name)                                       \
    static void standinArea_##name(::standin::Registry& r);      \
    [[maybe_unused]] static const bool standinAreaAdded_##name = \
        ::standin::addArea(#name, &standinArea_##name);          \
    static void standinArea_##name([[maybe_unused]] ::standin::Registry& r)
