// The Home and Life tabs: banner slides, web extensions and campus news, seeded from the sample
// data (resources/sample/home.json and its images), and the web pages they open.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "standin/Db.h"
#include "standin/Registry.h"
#include "standin/Server.h"

namespace standin {

namespace {

// Values of the kind column of slides and extensions, telling which tab a row belongs to.
constexpr int kHome = 0;
constexpr int kLife = 1;

// A missing or unreadable file yields an empty object, and so does text that does not parse as a
// JSON object; seed then inserts nothing.
QJsonObject sampleData(const Server& server) {
    QFile file(server.options().sampleDir + QStringLiteral("/home.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The service's own origin, "http://<announce>:<port>": the pictures are loaded by the
// application's image cache, not by the web engine, so they use the API's host.
QString origin(const Server& server) {
    QString base = server.apiBase();
    if (base.endsWith(QLatin1String("/api"))) base.chop(4);
    return base;
}

QString imageUrl(const Server& server, const QString& name) {
    return origin(server) + QStringLiteral("/files/sample?name=") + name;
}

// Pages and news articles are linked under webBase, while pictures use origin.
QString pageUrl(const Server& server, const QString& key) {
    return server.webBase() + QStringLiteral("/web/page?key=") + key;
}

QString newsUrl(const Server& server, const QString& id) {
    return server.webBase() + QStringLiteral("/web/news?id=") + id;
}

// A page's target: "news-<id>" opens that news article, anything else a sample page.
QString targetUrl(const Server& server, const QString& page) {
    // "news-42" opens newsUrl with id "42", since mid(5) drops the five-character prefix.
    if (page.startsWith(QLatin1String("news-"))) return newsUrl(server, page.mid(5));
    return pageUrl(server, page);
}

void seed(Server& server, Db& db) {
    // Any slide row marks the database as seeded, and then nothing is inserted into any of the
    // four tables.
    if (!db.one(QStringLiteral("SELECT 1 AS x FROM content_slides LIMIT 1")).isEmpty()) return;
    const QJsonObject data = sampleData(server);
    // Rows of one kind get positions 0, 1, 2 and so on in the JSON array's order, which the
    // handlers sort by.
    const auto slides = [&](const char* key, int kind) {
        int position = 0;
        for (const QJsonValue& v : data.value(QLatin1String(key)).toArray()) {
            const QJsonObject o = v.toObject();
            db.run(QStringLiteral("INSERT INTO content_slides (kind, position, image, page) "
                                  "VALUES (?, ?, ?, ?)"),
                   {kind, position++, o.value("image").toString(), o.value("page").toString()});
        }
    };
    const auto extensions = [&](const char* key, int kind) {
        int position = 0;
        for (const QJsonValue& v : data.value(QLatin1String(key)).toArray()) {
            const QJsonObject o = v.toObject();
            db.run(
                QStringLiteral("INSERT INTO content_extensions (kind, position, name, image, page) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {kind, position++, o.value("name").toString(), o.value("image").toString(),
                 o.value("page").toString()});
        }
    };
    slides("homeSlides", kHome);
    slides("lifeSlides", kLife);
    extensions("homeExtensions", kHome);
    extensions("lifeExtensions", kLife);
    // The JSON key "from" goes into column source; with OR IGNORE, a repeated news id keeps its
    // first row.
    for (const QJsonValue& v : data.value(QLatin1String("news")).toArray()) {
        const QJsonObject o = v.toObject();
        db.run(QStringLiteral("INSERT OR IGNORE INTO content_news (id, title, source, time, body) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {o.value("id").toString(), o.value("title").toString(), o.value("from").toString(),
                o.value("time").toString(), o.value("body").toString()});
    }
    // Each key of "pages" becomes a page key, the value targetUrl uses for any target not starting
    // with "news-".
    const QJsonObject pages = data.value(QLatin1String("pages")).toObject();
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        db.run(QStringLiteral(
                   "INSERT OR IGNORE INTO content_pages (key, title, body) VALUES (?, ?, ?)"),
               {it.key(), o.value("title").toString(), o.value("body").toString()});
    }
}

// "Type" 1 asks for the Life tab's content; absent or 0 for the Home tab's.
int kindOf(const Context& c) {
    // Only the exact text "1" picks Life; "2", "true" or an empty value all mean Home.
    return c.param("Type", "0") == QLatin1String("1") ? kLife : kHome;
}

Reply slide(Context& c) {
    QJsonArray items;
    for (const QVariantMap& row :
         c.db.query(QStringLiteral("SELECT image, page FROM content_slides WHERE kind = ? "
                                   "ORDER BY position"),
                    {kindOf(c)})) {
        items.append(QJsonObject{{"ImagePath", imageUrl(c.server, row.value("image").toString())},
                                 {"Url", targetUrl(c.server, row.value("page").toString())}});
    }
    return Reply::json(QJsonObject{{"Status", 0}, {"Msg", QString()}, {"Items", items}});
}

Reply webExtension(Context& c) {
    // Without pageSize the limit is -1, which SQLite reads as no limit; "pageSize=abc" parses as 0
    // and a negative size clamps to 0, both returning no items.
    const int limit = c.has("pageSize") ? qMax(0, c.param("pageSize").toInt()) : -1;
    QJsonArray items;
    for (const QVariantMap& row : c.db.query(
             QStringLiteral("SELECT name, image, page FROM content_extensions WHERE kind = ? "
                            "ORDER BY position LIMIT ?"),
             {kindOf(c), limit})) {
        items.append(QJsonObject{{"ImagePath", imageUrl(c.server, row.value("image").toString())},
                                 {"Name", row.value("name").toString()},
                                 {"Url", targetUrl(c.server, row.value("page").toString())}});
    }
    return Reply::json(QJsonObject{{"Status", 0}, {"Msg", QString()}, {"Items", items}});
}

// The news list has no envelope: only "Items".
Reply newsList(Context& c) {
    // Ten items by default; time is TEXT, so "newest" means the greatest stored text, compared as
    // strings.
    const int limit = c.has("pageSize") ? qMax(0, c.param("pageSize").toInt()) : 10;
    QJsonArray items;
    for (const QVariantMap& row :
         c.db.query(QStringLiteral("SELECT id, title, source, time FROM content_news "
                                   "ORDER BY time DESC LIMIT ?"),
                    {limit})) {
        const QString id = row.value("id").toString();
        items.append(QJsonObject{{"ID", id},
                                 {"Title", row.value("title").toString()},
                                 {"From", row.value("source").toString()},
                                 {"Time", row.value("time").toString()},
                                 {"Url", newsUrl(c.server, id)}});
    }
    return Reply::json(QJsonObject{{"Items", items}});
}

// toHtmlEscaped replaces &, <, > and double quotes with entities before the text is encoded as
// UTF-8.
QByteArray escapeHtml(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// Title, meta and body are all escaped, so stored text shows as plain text and any markup in it
// appears literally.
Reply page(const QString& title, const QString& meta, const QString& body) {
    QByteArray html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
        escapeHtml(title) + "</title></head><body style=\"font-family:sans-serif;margin:16px\">" +
        "<h2>" + escapeHtml(title) + "</h2>";
    // The grey line appears only for a non-empty meta, which news pages fill with source and time.
    if (!meta.isEmpty()) html += "<p style=\"color:#888\">" + escapeHtml(meta) + "</p>";
    html += "<p>" + escapeHtml(body) + "</p></body></html>";
    return Reply::text(200, html, "text/html; charset=utf-8");
}

}  // namespace

STANDIN_AREA(home) {
    r.schema(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS content_slides (id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " kind INTEGER NOT NULL, position INTEGER NOT NULL, image TEXT, page TEXT);"
        "CREATE TABLE IF NOT EXISTS content_extensions (id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " kind INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,"
        " image TEXT, page TEXT);"
        "CREATE TABLE IF NOT EXISTS content_news (id TEXT PRIMARY KEY, title TEXT NOT NULL,"
        " source TEXT NOT NULL, time TEXT NOT NULL, body TEXT);"
        "CREATE TABLE IF NOT EXISTS content_pages (key TEXT PRIMARY KEY, title TEXT NOT NULL, body "
        "TEXT);"));
    r.seed(seed);

    r.op("Slide", GET, slide);
    r.op("WebExtension", GET, webExtension);
    r.op("GetNewsList", GET, newsList);

    // The sample pictures, by file name; only plain names inside the sample folder are served.
    r.route("SampleImage", GET, "/files/sample", [](Context& c) {
        // The anchored pattern allows only letters, digits and underscores before ".png", so a "/"
        // or ".." can never reach the path below.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+\\.png$"));
        const QString name = c.query.value("name");
        if (!plain.match(name).hasMatch()) return Reply::empty(404);
        QFile file(c.server.options().sampleDir + QStringLiteral("/images/") + name);
        // A well-formed name with no file behind it also gets 404.
        if (!file.open(QIODevice::ReadOnly)) return Reply::empty(404);
        // The whole file is read into memory and sent as image/png.
        return Reply::text(200, file.readAll(), "image/png");
    });
    r.route("NewsPage", GET, "/web/news", [](Context& c) {
        const QVariantMap row = c.db.one(
            QStringLiteral("SELECT title, source, time, body FROM content_news WHERE id = ?"),
            {c.query.value("id")});
        // An unknown or missing id gives 404.
        if (row.isEmpty()) return Reply::empty(404);
        // meta joins source and time with two spaces, shown as the grey line under the heading.
        return page(
            row.value("title").toString(),
            row.value("source").toString() + QStringLiteral("  ") + row.value("time").toString(),
            row.value("body").toString());
    });
    r.route("WebPage", GET, "/web/page", [](Context& c) {
        const QVariantMap row =
            c.db.one(QStringLiteral("SELECT title, body FROM content_pages WHERE key = ?"),
                     {c.query.value("key")});
        // The key is the one pageUrl puts in the link; an unknown key gives 404.
        if (row.isEmpty()) return Reply::empty(404);
        return page(row.value("title").toString(), QString(), row.value("body").toString());
    });
}

}  // namespace standin
