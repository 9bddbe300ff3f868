// The stand-in's settings operations: feedback kept as sent, and the about page Init hands out.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "tests/support/StandIn.h"

using zt::test::StandIn;

namespace {

// An unreachable service gives an empty object, so checks on it read defaults instead of failing
// on a null result.
QJsonObject objectOf(const httplib::Result& r) {
    return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
}

// The feedback rows the service keeps, oldest first: "<account>|<content>".
QStringList keptFeedback(const StandIn& s) {
    QStringList out;
    sqlite3* db = nullptr;
    // Opens the service's own SQLite file in its data directory read-only, so the check looks at
    // what was stored rather than at any API reply.
    const QByteArray path = (s.dataDir() + "/standin.db").toUtf8();
    // A failed open can still hand back a handle, which must be closed. The marker entry then
    // fails the comparison with a readable value.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<no database>")};
    }
    sqlite3_stmt* st = nullptr;
    // If prepare fails, st stays null: the loop is skipped, finalize accepts null, and an empty
    // list results. ORDER BY id returns rows in insertion order.
    sqlite3_prepare_v2(db, "SELECT account_id, content FROM feedback ORDER BY id", -1, &st,
                       nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "|" +
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST(StandInMe, FeedbackKeepsTheTextAsSentForASignedInSession) {
    StandIn s;
    ASSERT_TRUE(s.isRunning());
    // signIn ties the SID to the sample account inside the service, with no Login call.
    s.signIn("sid-feedback-1", StandIn::kSamplePhone);
    httplib::Client c("127.0.0.1", s.port());
    const httplib::Headers signedIn{{"SID", "sid-feedback-1"}};

    // Sends leading and trailing spaces plus &, = and +, which form encoding must carry intact.
    // The empty string checks that empty feedback is accepted too.
    for (const char* text : {"  意见 & 建议=+ ", ""}) {
        const QJsonObject reply = objectOf(
            c.Post("/api/Feedback", signedIn, httplib::Params{{"Content", std::string(text)}}));
        EXPECT_EQ(reply.value("Status").toInt(-1), 0) << text;
    }
    // Without a session the service refuses in its envelope and keeps nothing.
    const QJsonObject refused =
        objectOf(c.Post("/api/Feedback", httplib::Params{{"Content", "匿名"}}));
    EXPECT_EQ(refused.value("Status").toInt(), 1);
    EXPECT_EQ(refused.value("Msg").toString(), "请先登录");

    // Each row is account id, then content. Both accepted posts belong to account 10001, exactly
    // as sent, and the anonymous attempt left no row.
    EXPECT_EQ(keptFeedback(s), QStringList({"10001|  意见 & 建议=+ ", "10001|"}));
}

TEST(StandInMe, TheAboutAddressOfInitServesAPage) {
    StandIn s;
    ASSERT_TRUE(s.isRunning());
    httplib::Client c("127.0.0.1", s.port());
    // Init is posted without an SID and still returns AboutAddress; only its path is fetched
    // below.
    const QUrl about(
        objectOf(c.Post("/api/Init", httplib::Params{})).value("AboutAddress").toString());
    ASSERT_EQ(about.path(), "/web/about");
    const httplib::Result page = c.Get(about.path().toStdString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The Content-Type may carry a charset after text/html, so it is searched rather than
    // compared.
    EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
    EXPECT_NE(QString::fromStdString(page->body).indexOf("<title>关于我们</title>"), -1);
}
