/*
 * Builds the replies handlers return and reads request fields for them. It also keeps the tables
 * each area fills at start-up: routes, knobs, schemas, seeds and listeners. A process-wide table
 * of area functions fills itself while statics are initialized, because each STANDIN_AREA
 * declaration calls addArea. The server later reads all of these back through the accessors and
 * find.
 */
#include "standin/Registry.h"

#include <QJsonDocument>
#include <algorithm>
#include <map>

namespace standin {

Reply Reply::json(const QJsonObject& object, int httpStatus) {
    Reply r;
    r.httpStatus = httpStatus;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

Reply Reply::json(const QJsonArray& array, int httpStatus) {
    Reply r;
    r.httpStatus = httpStatus;
    r.body = QJsonDocument(array).toJson(QJsonDocument::Compact);
    return r;
}

// The envelope always goes out with HTTP 200; success or failure is told only by the Status field.
Reply Reply::envelope(int status, const QString& msg) {
    return json(QJsonObject{{"Status", status}, {"Msg", msg}});
}

Reply Reply::text(int httpStatus, const QByteArray& body, const QByteArray& contentType) {
    Reply r;
    r.httpStatus = httpStatus;
    r.body = body;
    r.contentType = contentType;
    return r;
}

// A form field wins even when its value is empty. For example, query a=1 with form a= gives "".
QString Context::param(const QString& name, const QString& fallback) const {
    if (form.contains(name)) return form.value(name);
    return query.value(name, fallback);
}

// This is a linear scan because QMap keys are case-sensitive; the first key in QMap order that
// matches ignoring case wins.
QString Context::header(const QString& name) const {
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return QString();
}

void Registry::op(const QString& name, Methods methods, Handler handler) {
    route(name, methods, QStringLiteral("/api/") + name, std::move(handler));
}

void Registry::route(const QString& op, Methods methods, const QString& path, Handler handler,
                     const QString& listener) {
    routes_.push_back(Route{op, methods, path, std::move(handler), listener});
}

// A repeated name is ignored, so each listener is bound only once.
void Registry::listener(const QString& name) {
    if (!listeners_.contains(name)) listeners_.append(name);
}

// Registering the same key again replaces its initial value.
void Registry::knob(const QString& key, const QJsonValue& initial) {
    knobs_.insert(key, initial);
}

void Registry::schema(const QString& sql) {
    schemas_.append(sql);
}

void Registry::seed(std::function<void(Server&, Db&)> fn) {
    seeds_.push_back(std::move(fn));
}

// A route matches the bare path, or the path plus the raw query exactly as sent.
// "/portal/pws?t=li" matches query "t=li" but not "t=li&x=1". Routes are tried in registration
// order and the first match wins; a route with listener "" matches only the main port.
const Registry::Route* Registry::find(const QString& listener, const QString& path,
                                      const QString& query) const {
    const QString withQuery = path + u'?' + query;
    for (const Route& r : routes_)
        if (r.listener == listener && (r.path == path || r.path == withQuery)) return &r;
    return nullptr;
}

namespace {
// The table is a function-local static, so it exists before any file-scope STANDIN_AREA
// initializer calls addArea, whatever order source files are initialized in.
std::map<QString, AreaFn>& areaTable() {
    static std::map<QString, AreaFn> table;
    return table;
}
}  // namespace

// It returns true only so the call can initialize a static bool. The same name again replaces the
// earlier function.
bool addArea(const char* name, AreaFn fn) {
    areaTable()[QString::fromLatin1(name)] = fn;
    return true;
}

// std::map keeps QString keys sorted, so the areas come out in name order.
std::vector<std::pair<QString, AreaFn>> areas() {
    return {areaTable().begin(), areaTable().end()};
}

}  // namespace standin
