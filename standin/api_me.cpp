// The Me tab's settings: the students' feedback and the about page that Init hands out.

#include <QDateTime>

#include "standin/Db.h"
#include "standin/Registry.h"
#include "standin/Server.h"

namespace standin {

namespace {

// Keeps the text exactly as sent (an empty one too) with the account that sent it.
Reply feedback(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    c.db.run(QStringLiteral("INSERT INTO feedback (account_id, content, time) VALUES (?, ?, ?)"),
             {c.session->accountId, c.form.value(QStringLiteral("Content")),
              QDateTime::currentDateTime().toString(Qt::ISODate)});
    return Reply::envelope(0);
}

Reply aboutPage(Context&) {
    static const QByteArray html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>关于我们</title></head>"
        "<body style=\"font-family:sans-serif;margin:16px;color:#333\">"
        "<h2>禾朗校园</h2>"
        "<p>禾朗校园是为在校同学打造的校园生活应用：校园无线网络一键登录、校园新闻、"
        "生活服务和同学们的广场。</p>"
        "<p>如有问题或建议，欢迎在“设置 - 意见反馈”中告诉我们。</p>"
        "</body></html>";
    return Reply::text(200, html, "text/html; charset=utf-8");
}

}  // namespace

STANDIN_AREA(me) {
    r.schema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS feedback (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " account_id TEXT NOT NULL, content TEXT NOT NULL, time TEXT NOT NULL);"));
    r.op("Feedback", POST, feedback);
    r.route("AboutPage", GET, "/web/about", aboutPage);
}

}  // namespace standin
