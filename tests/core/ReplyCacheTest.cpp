#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>

#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTNewsList.h"
#include "core/model/ZTVersion.h"
#include "platform/db/DatabaseQueue.h"
#include "platform/foundation/Log.h"
#include "platform/net/ReachabilityMonitor.h"
#include "tests/support/TestEnv.h"

namespace {

ZTSQLitManager& cache() {
    return ZTSQLitManager::sharemanager();
}

// A feed page stand-in: any reply model stores and reads back the same way; the title tells
// the pages apart.
ZTNewsList page(const QString& title) {
    ZTNewsList list;
    auto news = std::make_shared<ZTNews>();
    news->iD = "1";
    news->title = title;
    news->from = "教务处";
    news->time = "2015-09-01 08:00";
    news->url = "http://x/1";
    list.items << news;
    return list;
}

QString pageTitleAt(quint64 index) {
    auto list = cache().readDateFromDateBaseWithObject<ZTNewsList>(ZTSQLitManager::kTopicListTable,
                                                                   index, "topicList");
    return list ? list->items.at(0)->title : QString();
}

int rowCount(const QString& table) {
    int n = -1;
    cache().recordSet(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table),
                      [&](ZTSQLitManager::Rows rows) {
                          if (rows) n = rows->first().value("n").toInt();
                      });
    return n;
}

// Drops the cache's tables behind its back, through a second connection to its file (opened,
// with its tables, first).
void dropAllTables() {
    ASSERT_TRUE(cache().queue());
    auto other = platform::DatabaseQueue::open(cache().path());
    ASSERT_TRUE(other);
    other->inDatabase([](platform::Database& db) {
        for (const auto& table : ZTSQLitManager::cacheTables())
            ASSERT_TRUE(db.executeStatements(QStringLiteral("DROP TABLE %1;").arg(table.name)));
    });
}

class ReplyCache : public ::testing::Test {
protected:
    void SetUp() override {
        logPath = zt::test::home() + "/cache.log";
        platform::setLogFile(logPath);
    }
    void TearDown() override {
        platform::setLogFile(QString());
        platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    }
    QString logText() const {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString logPath;
};

}  // namespace

// The tables are there as soon as the cache opens: a reply stored before the first report of a
// connected network (the version record, when its reply comes first) is kept. A table that is
// missing all the same reads as absent and refuses stores.
TEST_F(ReplyCache, TheTablesAreMadeAsItOpensAndAMissingOneReadsAsAbsent) {
    ZTVersion v;
    v.lastVersion = 3.5;
    ASSERT_TRUE(cache().saveDateWithObject(v, "T_Verson", 0, "verson"));
    auto read = cache().readDateFromDateBaseWithObject<ZTVersion>("T_Verson", 0, "verson");
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->lastVersion, 3.5);
    // The file is readable by its owner only.
    const QFile::Permissions perms = QFileInfo(cache().path()).permissions();
    EXPECT_TRUE(perms & QFile::ReadOwner);
    EXPECT_FALSE(perms &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    dropAllTables();
    EXPECT_EQ(cache().readDateFromDateBaseWithObject<ZTVersion>("T_Verson", 0, "verson"), nullptr);
    EXPECT_TRUE(pageTitleAt(1).isNull());
    EXPECT_FALSE(cache().saveDateWithObject(v, "T_Verson", 0, "verson"));
    EXPECT_EQ(cache().clearCache(), 0);
}

// The cache keeps a write-ahead log and syncs the disk only at checkpoints, not at each store;
// the log and its index hold the same records as the file, so they are owner-only as well.
TEST_F(ReplyCache, KeepsAWriteAheadLogWithNormalSyncingAndOwnerOnlyFiles) {
    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    ZTVersion v;
    v.lastVersion = 2.5;
    ASSERT_TRUE(cache().saveDateWithObject(v, "T_Verson", 0, "verson"));
    QString mode;
    int synchronous = -1;
    cache().recordSet("PRAGMA journal_mode", [&](ZTSQLitManager::Rows rows) {
        if (rows && !rows->isEmpty()) mode = rows->first().value("journal_mode").toString();
    });
    cache().recordSet("PRAGMA synchronous", [&](ZTSQLitManager::Rows rows) {
        if (rows && !rows->isEmpty()) synchronous = rows->first().value("synchronous").toInt();
    });
    EXPECT_EQ(mode, "wal");
    EXPECT_EQ(synchronous, 1);  // NORMAL
    for (const char* suffix : {"-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        const QFileInfo file(cache().path() + suffix);
        ASSERT_TRUE(file.exists());
        EXPECT_FALSE(file.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    }
}

TEST_F(ReplyCache, ASecondSaveReplacesTheRowAndTheSchemaRunsAgainWithoutLosingIt) {
    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    ZTVersion v;
    v.baseAddress = "http://first/api";
    v.minVersion = 1.0;
    ASSERT_TRUE(cache().saveDateWithObject(v, "T_Verson", 0, "verson"));
    v.baseAddress = "http://second/api";
    v.lastVersion = 2.5;
    ASSERT_TRUE(cache().saveDateWithObject(v, "T_Verson", 7, "verson"));  // the page is not used
    EXPECT_EQ(rowCount("T_Verson"), 1);

    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    EXPECT_TRUE(logText().contains("创表成功"));
    auto read = cache().readDateFromDateBaseWithObject<ZTVersion>("T_Verson", 0, "verson");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->baseAddress, "http://second/api");
    EXPECT_DOUBLE_EQ(read->lastVersion, 2.5);
    EXPECT_EQ(rowCount("T_Verson"), 1);
}

TEST_F(ReplyCache, TheFeedReadTakesTheLowestStoredPageAtOrAboveTheAskedOne) {
    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    // Stored out of order; 10 and 12 would sort before 3 as texts.
    for (int p : {12, 3, 10}) {
        ASSERT_TRUE(cache().saveDateWithObject(page(QStringLiteral("第%1页").arg(p)),
                                               ZTSQLitManager::kTopicListTable, p, "topicList"));
    }
    ASSERT_TRUE(cache().saveDateWithObject(page("新的第3页"), ZTSQLitManager::kTopicListTable, 3,
                                           "topicList"));
    EXPECT_EQ(rowCount("T_Square_topicList"), 3);
    EXPECT_EQ(pageTitleAt(0), "新的第3页");
    EXPECT_EQ(pageTitleAt(3), "新的第3页");
    EXPECT_EQ(pageTitleAt(4), "第10页");
    EXPECT_EQ(pageTitleAt(11), "第12页");
    EXPECT_TRUE(pageTitleAt(13).isNull());
}

TEST_F(ReplyCache, PurgeDeletesFeedPagesOlderThanFiveDays) {
    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    for (int p : {1, 2, 3}) {
        ASSERT_TRUE(cache().saveDateWithObject(page(QString::number(p)),
                                               ZTSQLitManager::kTopicListTable, p, "topicList"));
    }
    ZTVersion v;
    v.baseAddress = "http://old/api";
    ASSERT_TRUE(cache().saveDateWithObject(v, "T_Verson", 0, "verson"));
    const auto daysAgo = [](int days) {
        return QDateTime::currentDateTime().addDays(-days).toString("yyyy-MM-dd HH:mm:ss");
    };
    const auto age = [&](const QString& table, const QString& where, int days) {
        cache().recordSet(QStringLiteral("UPDATE %1 SET createTime = ? WHERE %2").arg(table, where),
                          [](ZTSQLitManager::Rows rows) { ASSERT_TRUE(rows); }, {daysAgo(days)});
    };
    age("T_Square_topicList", "pageIndex = 1", 6);
    age("T_Square_topicList", "pageIndex = 2", 4);
    age("T_Verson", "ID = '0'", 30);  // only feed pages are purged

    EXPECT_EQ(cache().clearCache(), 1);
    EXPECT_TRUE(logText().contains("清除了1条数据"));
    EXPECT_EQ(pageTitleAt(1), "2");
    EXPECT_EQ(rowCount("T_Square_topicList"), 2);
    EXPECT_TRUE(cache().readDateFromDateBaseWithObject<ZTVersion>("T_Verson", 0, "verson"));
}

// Table and column names come only from the cache's own list.
TEST_F(ReplyCache, RefusesTablesAndColumnsOutsideItsList) {
    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    ZTVersion v;
    v.baseAddress = "http://a/api";
    ASSERT_TRUE(cache().saveDateWithObject(v, "T_Verson", 0, "verson"));
    EXPECT_FALSE(
        cache().saveDateWithObject(v, "T_Verson\"; DROP TABLE T_Lancher; --", 0, "verson"));
    EXPECT_FALSE(cache().saveDateWithObject(v, "T_Verson", 0, "lancher"));
    EXPECT_EQ(cache().readDateFromDateBaseWithObject<ZTVersion>("T_Verson", 0, "ID"), nullptr);
    EXPECT_EQ(rowCount("T_Lancher"), 0);
    EXPECT_EQ(rowCount("T_Verson"), 1);
    // A stored value that is not the asked model reads as absent.
    EXPECT_EQ(cache().readDateFromDateBaseWithObject<ZTNewsList>("T_Verson", 0, "verson"), nullptr);
}

TEST_F(ReplyCache, RemovingARowTouchesOnlyThatOneRowTable) {
    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    ZTVersion v;
    v.baseAddress = "http://a/api";
    ASSERT_TRUE(cache().saveDateWithObject(v, "T_Verson", 0, "verson"));
    ASSERT_TRUE(
        cache().saveDateWithObject(page("第1页"), ZTSQLitManager::kTopicListTable, 1, "topicList"));
    ASSERT_TRUE(cache().saveJson("{}", "T_Lancher", 0, "lancher"));
    const int pages = rowCount("T_Square_topicList");

    EXPECT_TRUE(cache().removeRow("T_Lancher"));
    EXPECT_EQ(rowCount("T_Lancher"), 0);
    EXPECT_TRUE(cache().removeRow("T_Lancher")) << "nothing left to remove is no failure";
    EXPECT_EQ(rowCount("T_Verson"), 1);
    // Neither the feed's pages nor a name outside the cache's list.
    EXPECT_FALSE(cache().removeRow(ZTSQLitManager::kTopicListTable));
    EXPECT_FALSE(cache().removeRow("T_Verson\"; DELETE FROM T_Verson; --"));
    EXPECT_EQ(rowCount("T_Square_topicList"), pages);
    EXPECT_EQ(rowCount("T_Verson"), 1);
}

TEST_F(ReplyCache, ReachabilityReportsSetTheFlagAndRunTheSchema) {
    auto& tool = ZTSQLiteTool::shareTool();
    auto& monitor = platform::ReachabilityMonitor::shared();
    EXPECT_FALSE(tool.netFlag());
    dropAllTables();
    tool.testNet();
    tool.testNet();  // the handler is replaced, not added
    ASSERT_TRUE(zt::test::waitFor([&] { return tool.netFlag(); }));
    EXPECT_EQ(rowCount("T_Verson"), 0);  // the schema ran on the connected report

    monitor.setForcedNotReachable(true);
    ASSERT_TRUE(zt::test::waitFor([&] { return !tool.netFlag(); }));
    zt::test::spin(50);
    EXPECT_EQ(logText().count("----没有网络-----"), 1);

    tool.reachabilityStatusChanged(platform::ReachabilityMonitor::Status::Unknown);
    EXPECT_FALSE(tool.netFlag());
    tool.setNetFlag(true);
    tool.reachabilityStatusChanged(platform::ReachabilityMonitor::Status::Unknown);
    EXPECT_TRUE(tool.netFlag());
    EXPECT_TRUE(logText().contains("未知网络"));
}

// A broken cache file is kept aside and a new one made, so caching goes on at this start and the
// next ones; a sound file stays as it is.
TEST_F(ReplyCache, AnUnusableDatabaseIsMovedAsideAndANewOneMade) {
    using platform::Database;
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        bool movedAside;
    };
    auto withSql = [](const QString& sql) {
        return [sql](const QString& path) {
            auto q = platform::DatabaseQueue::open(path);
            ASSERT_TRUE(q);
            q->inDatabase([&](Database& db) { ASSERT_TRUE(db.executeStatements(sql)); });
        };
    };
    const QList<Case> cases = {
        {"not a database",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         true},
        {"a cache table without its columns",
         withSql("CREATE TABLE T_Verson (ID TEXT PRIMARY KEY, other BLOB);"), true},
        {"a feed table keyed otherwise",
         withSql("CREATE TABLE T_Square_topicList (ID TEXT, topicList BLOB, userID TEXT, "
                 "createTime TEXT);"),
         true},
        {"a sound cache with a row",
         withSql("CREATE TABLE T_Verson (ID TEXT PRIMARY KEY NOT NULL, verson BLOB, userID TEXT, "
                 "createTime TEXT); INSERT INTO T_Verson VALUES ('0', '{}', '0', 'now');"),
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = zt::test::home() + QStringLiteral("/aside%1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString path = dir + "/my.db";
        c.make(path);
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray oldBytes = before.readAll();
        before.close();

        auto queue = ZTSQLitManager::openCache(path);
        ASSERT_TRUE(queue);
        const QStringList aside = QDir(dir).entryList({"my.db.unreadable-*"}, QDir::Files);
        bool hasVerson = false;
        queue->inDatabase([&](Database& db) { hasVerson = db.tableExists("T_Verson"); });
        if (!c.movedAside) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(hasVerson);
            continue;
        }
        // The old file is kept, whole, under a name with the time; the new one is empty and
        // takes the schema and a row.
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir + "/" + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), oldBytes);
        EXPECT_TRUE(logText().contains(aside.first()));
        EXPECT_FALSE(hasVerson);
        QFile schema(":/sql/kovari.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        const QString script = QString::fromUtf8(schema.readAll());
        queue->inDatabase([&](Database& db) {
            EXPECT_TRUE(db.executeStatements(script));
            EXPECT_TRUE(db.executeUpdate("INSERT INTO T_Verson (ID, verson) VALUES ('0', '{}')"));
        });
    }
}

// Another run still closing the file holds it locked for a moment: the cache is opened as it
// is, never taken for a broken one and moved aside.
TEST_F(ReplyCache, ACacheAnotherConnectionHoldsLockedIsKeptAsItIs) {
    const QString dir = zt::test::home() + "/locked";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + "/my.db";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE T_Verson (ID TEXT PRIMARY KEY NOT NULL, verson BLOB, "
                           "userID TEXT, createTime TEXT);"
                           "INSERT INTO T_Verson VALUES ('0', '{}', '0', 'now');"
                           "BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    auto queue = ZTSQLitManager::openCache(path);
    EXPECT_TRUE(QDir(dir).entryList({"my.db.unreadable-*"}, QDir::Files).isEmpty());
    ASSERT_TRUE(queue);

    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    int rows = -1;
    queue->inDatabase([&](platform::Database& db) {
        platform::ResultSet result = db.executeQuery("SELECT COUNT(*) FROM T_Verson");
        if (result.ok() && result.next()) rows = result.value(0).toInt();
    });
    EXPECT_EQ(rows, 1);
}

// The cache may lose its last stores when the power goes, but a sign-out's removal of the session
// (its context, its profile, the feed pages it saw) is in the database file itself (not only in
// its log) once it returns.
TEST_F(ReplyCache, ASignedOutSessionIsGoneFromTheFileItselfAtOnce) {
    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    ASSERT_TRUE(cache().saveJson("{\"Logon\":true}", "T_Lancher", 0, "lancher"));
    ASSERT_TRUE(cache().saveJson("{}", "T_UserInfo", 0, "userInfo"));
    // The feed pages it saw carry whether this student liked each topic.
    ASSERT_TRUE(
        cache().saveDateWithObject(page("第1页"), ZTSQLitManager::kTopicListTable, 1, "topicList"));
    cache().recordSet("PRAGMA wal_checkpoint(TRUNCATE)", [](ZTSQLitManager::Rows) {});
    cache().forgetSignedInSession();

    // What a power loss leaves at worst: the database file without its log.
    const QString copy = zt::test::home() + "/after-power-loss.db";
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(cache().path(), copy));
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(copy).constData(), &file), SQLITE_OK);
    for (const char* table : {"T_Lancher", "T_UserInfo", "T_Square_topicList"}) {
        SCOPED_TRACE(table);
        int rows = -1;
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
        sqlite3_exec(
            file, sql.constData(),
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = atoi(values[0]);
                return 0;
            },
            &rows, nullptr);
        EXPECT_EQ(rows, 0);
    }
    sqlite3_close(file);
}

namespace {
// Writes feed pages the way a run of an older build left them: a file without incremental
// vacuum, pages past those kept now, 4 KB each, stored `days` ago.
void writeOldPages(const QString& path, int first, int last, int days) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    QFile schema(":/sql/kovari.sql");
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    ASSERT_EQ(sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    const QString stamp =
        QDateTime::currentDateTime().addDays(-days).toString("yyyy-MM-dd HH:mm:ss");
    const QString sql =
        QStringLiteral(
            "BEGIN; WITH RECURSIVE p(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM p "
            "WHERE i < %2) INSERT OR REPLACE INTO T_Square_topicList "
            "(pageIndex, topicList, userID, createTime) SELECT i, randomblob(4096), "
            "'0', '%3' FROM p; COMMIT;")
            .arg(first)
            .arg(last)
            .arg(stamp);
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

qint64 fileSize(const QString& path) {
    return QFileInfo(path).size() + QFileInfo(path + "-wal").size();
}
}  // namespace

// A file an older build filled with months of pages: the trim takes the old ones and those past
// the kept pages, and the file shrinks to what is left (rebuilt once, then vacuumed as it goes).
TEST_F(ReplyCache, TheTrimTakesOldAndSurplusPagesAndTheFileShrinks) {
    const QString path = cache().path();
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeOldPages(path, 1, 3000, 6);
    writeOldPages(path, 1, 40, 0);  // pages 1 to 40 came today
    const qint64 before = fileSize(path);
    ASSERT_GT(before, 3000 * 4096);

    EXPECT_EQ(cache().clearCache(), 2960);
    EXPECT_TRUE(logText().contains("清除了2960条数据"));
    EXPECT_EQ(rowCount("T_Square_topicList"), 40);
    EXPECT_LT(fileSize(path), 60 * 4096 * 2);
    int mode = -1;
    cache().recordSet("PRAGMA auto_vacuum", [&](ZTSQLitManager::Rows rows) {
        if (rows && !rows->isEmpty()) mode = rows->first().first().toInt();
    });
    EXPECT_EQ(mode, 2) << "incremental from now on";

    // Today's pages past the kept ones (an older build stored them) go too; from then on the
    // file gives back what each trim frees.
    writeOldPages(path, 41, 400, 0);
    const qint64 grown = fileSize(path);
    EXPECT_EQ(cache().clearCache(), 350);
    EXPECT_EQ(rowCount("T_Square_topicList"), ZTSQLitManager::kMaxFeedPages);
    EXPECT_LT(fileSize(path), grown / 4);
}

// A disk with no room left (here: a limit on the size of the files this process writes): the trim
// fails, says so in the log, keeps every page and gives back what the failed write took of the
// log file; the next trim, with room again, takes them.
TEST_F(ReplyCache, ATrimOnAFullDiskIsLoggedAndTheNextOneTriesAgain) {
    const QString path = cache().path();
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeOldPages(path, 1, 400, 6);
    ASSERT_EQ(rowCount("T_Square_topicList"), 400);
    cache().recordSet("PRAGMA wal_checkpoint(TRUNCATE)", [](ZTSQLitManager::Rows) {});
    ASSERT_EQ(QFileInfo(path + "-wal").size(), 0);

    // Room for the log's next lines, not for the trim's pages in the write-ahead log.
    struct rlimit unlimited {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = unlimited;
    full.rlim_cur = rlim_t(QFileInfo(logPath).size() + 8192);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    const int deleted = cache().clearCache();
    const qint64 walAfter = QFileInfo(path + "-wal").size();
    setrlimit(RLIMIT_FSIZE, &unlimited);
    signal(SIGXFSZ, previousSignal);

    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(logText().contains("缓存清理失败")) << logText().toStdString();
    EXPECT_EQ(rowCount("T_Square_topicList"), 400);
    EXPECT_EQ(walAfter, 0);

    EXPECT_EQ(cache().clearCache(), 400);
    EXPECT_TRUE(logText().contains("清除了400条数据"));
    EXPECT_EQ(rowCount("T_Square_topicList"), 0);
}

// The feed keeps pages 1 to the cap for offline use: a page past it is not stored (no failure),
// and the pages kept read back as the offline feed asks for them.
TEST_F(ReplyCache, TheFeedKeepsItsFirstPagesAndStoresNoneBeyondThem) {
    ASSERT_TRUE(cache().creatTable("kovari.sql"));
    const qint64 cap = ZTSQLitManager::kMaxFeedPages;
    for (qint64 p = cap - 1; p <= cap + 2; ++p) {
        EXPECT_TRUE(cache().saveDateWithObject(page(QString::number(p)),
                                               ZTSQLitManager::kTopicListTable, p, "topicList"));
    }
    cache().storeLater(page("later"), ZTSQLitManager::kTopicListTable, cap + 3, "topicList");
    cache().storeLater(page("kept"), ZTSQLitManager::kTopicListTable, 1, "topicList");
    EXPECT_EQ(rowCount("T_Square_topicList"), 3);
    EXPECT_EQ(pageTitleAt(1), "kept");
    EXPECT_EQ(pageTitleAt(cap), QString::number(cap));
    EXPECT_TRUE(pageTitleAt(cap + 1).isNull());
    EXPECT_FALSE(logText().contains("插入失败"));
}
