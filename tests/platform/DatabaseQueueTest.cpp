/*
 * Exercises DatabaseQueue and the Database and ResultSet it hands to jobs: bound values that keep
 * their type, transactions that commit or roll back (including nested and throwing ones),
 * multi-statement scripts, rows as maps, prepared statements used again, change counts, failure
 * messages and file permissions. The fixture opens a fresh queue on my.db in its own temporary
 * directory; exec and count each run one statement inside an inDatabase job. The concurrency tests
 * check that jobs from many threads, and from two queues on one file, run one at a time on the
 * caller's thread, and that nested calls run inline. They also check that inTransactionLater jobs
 * run in order on another thread and are drained before later jobs and before the queue is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/db/DatabaseQueue.h"
#include "tests/support/CacheLock.h"

using namespace platform;

namespace {

struct DatabaseQueueTest : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<DatabaseQueue> queue;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QString error;
        // open returns null on failure and writes the reason into error, which the assertion then
        // prints.
        queue = DatabaseQueue::open(dir.filePath("my.db"), &error);
        ASSERT_TRUE(queue) << error.toStdString();
    }

    // A fatal assertion inside the lambda returns only from the lambda. The test is marked failed,
    // but the caller goes on.
    void exec(const QString& sql) {
        queue->inDatabase([&](Database& db) {
            ASSERT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage().toStdString();
        });
    }
    // Stays −1 when the query yields no row, so a failed count never equals a real one.
    qint64 count(const QString& table) {
        qint64 n = -1;
        queue->inDatabase([&](Database& db) {
            ResultSet r = db.executeQuery("SELECT count(*) AS n FROM " + table);
            if (r.next()) n = r.longLongValue("n");
        });
        return n;
    }
};

TEST_F(DatabaseQueueTest, BoundArgumentsComeBackAsTheyWentInAndSqlInValuesStaysData) {
    exec("CREATE TABLE t (id INTEGER PRIMARY KEY, v)");
    // Quotes, text that looks like SQL, non-ASCII text, empty text and an empty blob, a blob with
    // NUL and 0xff bytes, NULL, an integer beyond 2^53 in magnitude (which a round trip through
    // double would alter), a real, and a bool.
    const QVariantList values = {
        QString("O'Brien"),
        QString("x'); DROP TABLE t; --"),
        QString("\"quoted\" ; DELETE FROM t"),
        QString("创表成功 ✓"),
        QString(""),  // empty text stays text, not NULL
        QByteArray("\x00\x01'\xff", 4),
        QByteArray(),  // an empty blob stays a blob
        QVariant(),
        QVariant(qlonglong(-9007199254740993LL)),
        QVariant(2.5),
        QVariant(true),
    };
    queue->inDatabase([&](Database& db) {
        for (const QVariant& v : values)
            ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES (?)", {v}))
                << db.lastErrorMessage().toStdString();
    });
    QList<QVariantMap> rows;
    queue->inDatabase([&](Database& db) {
        EXPECT_TRUE(db.tableExists("t"));
        rows = db.executeQuery("SELECT v FROM t ORDER BY id").rows();
    });
    ASSERT_EQ(rows.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QVariant got = rows[i].value("v");
        SCOPED_TRACE(i);
        // A bool comes back as the integer 1, so only its value is compared.
        if (values[i].isNull()) {
            EXPECT_TRUE(got.isNull());
        } else if (values[i].typeId() == QMetaType::Bool) {
            EXPECT_EQ(got.toLongLong(), 1);
        } else {
            EXPECT_EQ(got.typeId(), values[i].typeId() == QMetaType::LongLong ? QMetaType::LongLong
                                                                              : values[i].typeId());
            EXPECT_EQ(got, values[i]);
        }
    }
    // A value used as a WHERE argument matches only itself.
    queue->inDatabase([&](Database& db) {
        // Because the text is bound, it is compared as a literal string and matches none of the
        // stored rows.
        ResultSet r = db.executeQuery("SELECT count(*) AS n FROM t WHERE v = ?", {"' OR '1'='1"});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.intValue("n"), 0);
    });
}

TEST_F(DatabaseQueueTest, TransactionsCommitOrLeaveNothing) {
    exec("CREATE TABLE t (k TEXT PRIMARY KEY)");

    // inTransaction returns false when the job sets rollback, and both inserts are undone.
    EXPECT_FALSE(queue->inTransaction([](Database& db, bool& rollback) {
        db.executeUpdate("INSERT INTO t VALUES (?)", {"a"});
        db.executeUpdate("INSERT INTO t VALUES (?)", {"b"});
        rollback = true;
    }));
    EXPECT_EQ(count("t"), 0);

    // A job that throws is rolled back and the exception reaches the caller.
    EXPECT_THROW(queue->inTransaction([](Database& db, bool&) {
        db.executeUpdate("INSERT INTO t VALUES (?)", {"c"});
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_EQ(count("t"), 0);

    // A failed insert inside the job: the job rolls back, the message of the failure is kept.
    QString message;
    EXPECT_FALSE(queue->inTransaction([&](Database& db, bool& rollback) {
        db.executeUpdate("INSERT INTO t VALUES (?)", {"d"});
        // The second "d" breaks the primary key. Rolling back also removes the first "d", yet the
        // UNIQUE message is still there in the next job.
        if (!db.executeUpdate("INSERT INTO t VALUES (?)", {"d"})) rollback = true;
    }));
    queue->inDatabase([&](Database& db) { message = db.lastErrorMessage(); });
    EXPECT_TRUE(message.contains("UNIQUE")) << message.toStdString();
    EXPECT_EQ(count("t"), 0);

    // Nested: the inner rollback undoes only the inner part; the outer one commits.
    EXPECT_TRUE(queue->inTransaction([&](Database& db, bool&) {
        db.executeUpdate("INSERT INTO t VALUES (?)", {"outer"});
        EXPECT_FALSE(queue->inTransaction([](Database& inner, bool& rollback) {
            inner.executeUpdate("INSERT INTO t VALUES (?)", {"inner"});
            rollback = true;
        }));
        EXPECT_TRUE(queue->inTransaction([](Database& inner, bool&) {
            inner.executeUpdate("INSERT INTO t VALUES (?)", {"kept"});
        }));
    }));
    QStringList keys;
    queue->inDatabase([&](Database& db) {
        for (const QVariantMap& row : db.executeQuery("SELECT k FROM t ORDER BY k").rows())
            keys << row.value("k").toString();
        // No transaction is left open once every nested level has finished.
        EXPECT_FALSE(db.inTransaction());
    });
    EXPECT_EQ(keys, (QStringList{"kept", "outer"}));
}

TEST_F(DatabaseQueueTest, BatchScriptRunsAgainAndAFailingBatchRollsBack) {
    // IF NOT EXISTS lets the same script, comment line included, commit on both runs below.
    const QString schema = R"(
        -- the cache tables
        CREATE TABLE IF NOT EXISTS 'T_Verson' (ID TEXT PRIMARY KEY, 'verson' BLOB, userID TEXT);
        CREATE TABLE IF NOT EXISTS 'T_Square_topicList' (
            pageIndex INTEGER PRIMARY KEY, 'topicList' BLOB, userID TEXT,
            createTime TEXT DEFAULT (datetime('now', 'localtime')));
    )";
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(queue->inTransaction(
            [&](Database& db, bool& rollback) { rollback = !db.executeStatements(schema); }));
    }
    queue->inDatabase([](Database& db) {
        EXPECT_TRUE(db.tableExists("T_Verson"));
        // Asked in lower case, the name must still be found.
        EXPECT_TRUE(db.tableExists("t_square_topiclist"));
        EXPECT_FALSE(db.tableExists("T_Lancher"));
    });

    QString message;
    EXPECT_FALSE(queue->inTransaction([&](Database& db, bool& rollback) {
        // The first statement succeeds and the second is a syntax error. executeStatements returns
        // false, and the rollback also removes table a.
        rollback = !db.executeStatements("CREATE TABLE a (x); CREATE TABLE oops (;");
        message = db.lastErrorMessage();
    }));
    EXPECT_FALSE(message.isEmpty());
    queue->inDatabase([](Database& db) { EXPECT_FALSE(db.tableExists("a")); });
}

TEST_F(DatabaseQueueTest, RowsComeBackAsMapsWithColumnNames) {
    exec("CREATE TABLE t (ID TEXT, 'verson' BLOB, n INTEGER, r REAL)");
    // x'7b7d' is a blob literal holding the bytes "{}".
    exec("INSERT INTO t VALUES ('0', x'7b7d', 7, 1.5), ('1', NULL, 8, 0.25)");
    ResultSet r;
    queue->inDatabase([&](Database& db) {
        // The alias "count" becomes both the map key and the column name.
        r = db.executeQuery("SELECT ID, verson, n AS count, r FROM t WHERE n >= ? ORDER BY n", {7});
    });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.columnNames(), (QStringList{"ID", "verson", "count", "r"}));
    ASSERT_EQ(r.size(), 2);
    // rows() holds every row even before next() is called. The integer comes back as qlonglong.
    EXPECT_EQ(r.rows()[0],
              (QVariantMap{{"ID", "0"}, {"verson", QByteArray("{}")}, {"count", 7LL}, {"r", 1.5}}));

    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.string("ID"), "0");
    EXPECT_EQ(r.data("verson"), QByteArray("{}"));
    EXPECT_EQ(r.intValue("count"), 7);
    EXPECT_DOUBLE_EQ(r.doubleValue("r"), 1.5);
    ASSERT_TRUE(r.next());
    EXPECT_TRUE(r.isNull("verson"));
    EXPECT_TRUE(r.string("verson").isNull());
    // Once past the last row, next() stays false on every further call.
    EXPECT_FALSE(r.next());
    EXPECT_FALSE(r.next());

    // A query that matches no rows is still ok(). That is how an empty answer differs from a
    // failure.
    queue->inDatabase([&](Database& db) { r = db.executeQuery("SELECT * FROM t WHERE n > 99"); });
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.isEmpty());
    EXPECT_FALSE(r.next());
}

// Statements are kept prepared between calls: a second use must see its own arguments, a failed
// binding must not leave the statement half bound, and a schema change must be seen.
TEST_F(DatabaseQueueTest, AStatementAskedAgainGivesItsOwnAnswer) {
    exec("CREATE TABLE t (k INTEGER, v TEXT)");
    exec("INSERT INTO t VALUES (1, 'a'), (2, 'b')");
    const QString sql = "SELECT * FROM t WHERE k = ?";
    queue->inDatabase([&](Database& db) {
        ResultSet r = db.executeQuery(sql, {1});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.value(1).toString(), "a");
        r = db.executeQuery(sql, {2});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.data(1), QByteArray("b"));
        // Asking for a column past the end gives an invalid QVariant.
        EXPECT_EQ(r.value(7), QVariant());
        EXPECT_FALSE(db.executeQuery(sql, {}).ok());
        EXPECT_FALSE(db.executeQuery(sql, {QVariant::fromValue(QPoint(1, 1))}).ok());
        // If the earlier 2 were still bound, row 'b' would match and the size would be 1.
        EXPECT_EQ(db.executeQuery(sql, {QVariant()}).size(), 0);  // NULL, not a left-over 2
        ASSERT_TRUE(db.executeUpdate("ALTER TABLE t ADD COLUMN w INTEGER DEFAULT 5"));
        // The statement kept from before must now show the added column w with its default of 5.
        r = db.executeQuery(sql, {1});
        EXPECT_EQ(r.columnNames(), (QStringList{"k", "v", "w"}));
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.intValue("w"), 5);
    });
}

TEST_F(DatabaseQueueTest, ChangesCountsTheRowsOfTheLastStatement) {
    exec("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)");
    queue->inDatabase([](Database& db) {
        // Three inserted, then the two 'b' rows updated, then a delete that matches nothing (still
        // a success, with 0). Replacing k = 1 counts 1, and the final delete removes the three
        // rows left.
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (v) VALUES ('a'), ('b'), ('b')"));
        EXPECT_EQ(db.changes(), 3);
        ASSERT_TRUE(db.executeUpdate("UPDATE t SET v = ? WHERE v = ?", {"c", "b"}));
        EXPECT_EQ(db.changes(), 2);
        ASSERT_TRUE(db.executeUpdate("DELETE FROM t WHERE v = ?", {"none"}));
        EXPECT_EQ(db.changes(), 0);
        ASSERT_TRUE(db.executeUpdate("INSERT OR REPLACE INTO t (k, v) VALUES (1, 'z')"));
        EXPECT_EQ(db.changes(), 1);
        ASSERT_TRUE(db.executeUpdate("DELETE FROM t"));
        EXPECT_EQ(db.changes(), 3);
    });
}

TEST_F(DatabaseQueueTest, JobsFromManyThreadsRunOneAtATimeEachOnItsCallersThread) {
    // Speeds up the 320 writes below.
    exec("PRAGMA synchronous = OFF");  // durability is not under test; the order is
    exec("CREATE TABLE counter (n INTEGER)");
    exec("INSERT INTO counter VALUES (0)");
    // A second queue on the same file, reached through another spelling of its path.
    auto second = DatabaseQueue::open(dir.path() + "/./my.db");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->path(), queue->path());

    // 8 × 40 = 320 increments are expected on the counter.
    constexpr int kThreads = 8, kJobs = 40;
    std::atomic<int> active{0}, maxActive{0}, elsewhere{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Odd-numbered threads use the second queue and even-numbered ones the fixture's, so
            // one-at-a-time must hold across both queues.
            DatabaseQueue& q = t % 2 ? *second : *queue;
            const std::thread::id caller = std::this_thread::get_id();
            for (int j = 0; j < kJobs; ++j) {
                q.inDatabase([&](Database& db) {
                    const int now = ++active;
                    int seen = maxActive.load();
                    // compare_exchange_weak reloads seen when it fails. The loop ends once
                    // maxActive is at least now.
                    while (now > seen && !maxActive.compare_exchange_weak(seen, now)) {
                    }
                    // A job must run on the thread that called inDatabase, not on a thread of the
                    // queue.
                    if (std::this_thread::get_id() != caller) ++elsewhere;
                    // Read, let others run, write back: lost updates show any overlap.
                    ResultSet r = db.executeQuery("SELECT n FROM counter");
                    r.next();
                    // Yielding between the read and the write widens the window in which an
                    // overlapping job would read the same n and lose an update.
                    std::this_thread::yield();
                    db.executeUpdate("UPDATE counter SET n = ?", {r.intValue("n") + 1});
                    --active;
                });
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(maxActive.load(), 1);
    EXPECT_EQ(elsewhere.load(), 0);
    EXPECT_EQ(count("counter"), 1);
    queue->inDatabase([](Database& db) {
        ResultSet r = db.executeQuery("SELECT n FROM counter");
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.intValue("n"), kThreads * kJobs);
    });
}

// A second queue opened inside a job must not block on the job that is running. Equal thread ids
// show that the inner job ran inline.
TEST_F(DatabaseQueueTest, ANestedCallFromAJobRunsInlineInsteadOfDeadlocking) {
    std::thread::id outer, inner;
    bool ran = false;
    queue->inDatabase([&](Database&) {
        outer = std::this_thread::get_id();
        auto again = DatabaseQueue::open(dir.filePath("my.db"));
        again->inDatabase([&](Database&) {
            inner = std::this_thread::get_id();
            ran = true;
        });
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(outer, inner);
}

// Background jobs run in the order asked, on a thread of their own, and a job asked afterwards
// (a read) sees every one of them; one that refuses rolls back alone, and a nested call from a
// background job runs inline.
TEST_F(DatabaseQueueTest, BackgroundJobsRunInOrderOffTheCallersThreadBeforeLaterJobs) {
    exec("CREATE TABLE t (id INTEGER PRIMARY KEY, v)");
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> offCaller{true};
    std::vector<bool> committed;
    std::mutex committedMutex;
    for (int i = 1; i <= 20; ++i) {
        // Twenty jobs each overwrite row 1 with their own i, and the second callback records
        // whether each committed.
        queue->inTransactionLater(
            [&, i](Database& db, bool& rollback) {
                if (std::this_thread::get_id() == caller) offCaller = false;
                db.executeUpdate("INSERT OR REPLACE INTO t (id, v) VALUES (1, ?)", {i});
                if (i == 7) {
                    // Job 7 nests a call that runs inline and adds row 100, so two rows remain at
                    // the end.
                    queue->inDatabase([&](Database& inner) {
                        inner.executeUpdate("INSERT INTO t (id, v) VALUES (100, 'nested')");
                    });
                }
                // Job 20 rolls back, so the last stored value is 19, and committed ends with 19
                // trues then one false.
                rollback = i == 20;  // the last one refuses: its value never lands
            },
            [&](bool ok) {
                std::lock_guard guard(committedMutex);
                committed.push_back(ok);
            });
    }
    QVariant last;
    // This job is asked after the twenty were queued, so it must see all of them. The mutex then
    // guards committed against the callbacks' threads.
    queue->inDatabase([&](Database& db) {
        ResultSet r = db.executeQuery("SELECT v FROM t WHERE id = 1");
        if (r.next()) last = r.value(0);
    });
    EXPECT_EQ(last.toInt(), 19);
    EXPECT_EQ(count("t"), 2);
    EXPECT_TRUE(offCaller);
    std::lock_guard guard(committedMutex);
    ASSERT_EQ(committed.size(), 20u);
    EXPECT_EQ(std::count(committed.begin(), committed.end(), true), 19);
    EXPECT_FALSE(committed.back());
}

// A background job waits for a lock another process holds on the file instead of failing; the
// caller's thread goes on meanwhile. Jobs still queued when the queue goes are run first.
TEST_F(DatabaseQueueTest, ABackgroundJobWaitsForAnotherProcesssLockAndRunsBeforeTheQueueGoes) {
    exec("PRAGMA journal_mode=WAL");
    exec("CREATE TABLE t (id INTEGER PRIMARY KEY, v)");
    zt::test::CacheLock lock(dir.filePath("my.db"));
    ASSERT_TRUE(lock.isHeld());

    std::atomic<int> done{0};
    queue->inTransactionLater(
        [](Database& db, bool& rollback) {
            rollback = !db.executeUpdate("INSERT INTO t (id, v) VALUES (1, 'waited')");
        },
        [&](bool ok) { done = ok ? 1 : -1; });
    // 0 means the job is still waiting; a failure would have set −1.
    EXPECT_EQ(done.load(), 0);  // still waiting, not failed

    lock.release();
    queue->inTransactionLater([](Database& db, bool& rollback) {
        rollback = !db.executeUpdate("INSERT INTO t (id, v) VALUES (2, 'at the end')");
    });
    // Destroying the queue must first run both queued jobs. The fixture's queue is then reopened
    // so that count has one, and it sees 2 rows.
    queue.reset();
    EXPECT_EQ(done.load(), 1);
    queue = DatabaseQueue::open(dir.filePath("my.db"));
    EXPECT_EQ(count("t"), 2);
}

TEST(DatabaseQueueFile, IsCreatedOwnerOnlyInOwnerOnlyFolders) {
    QTemporaryDir dir;
    // Neither folder exists yet; open has to create docs and docs/cache.
    const QString path = dir.filePath("docs/cache/my.db");
    {
        auto queue = DatabaseQueue::open(path);
        ASSERT_TRUE(queue);
        queue->inTransaction([](Database& db, bool&) {
            db.executeUpdate("CREATE TABLE t (x)");
            db.executeUpdate("INSERT INTO t VALUES (1)");
        });
    }
    const auto ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
    const auto ownerOnlyDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto ownerBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;  // same bits
    // Masking out the User bits leaves the owner, group and other bits to compare.
    auto perms = [&](const QString& p) { return QFileInfo(p).permissions() & ~ownerBits; };
    EXPECT_EQ(perms(path), ownerOnlyFile);
    EXPECT_EQ(perms(dir.filePath("docs/cache")), ownerOnlyDir);
    EXPECT_EQ(perms(dir.filePath("docs")), ownerOnlyDir);

    // A file left readable by others is narrowed when opened again.
    QFile::setPermissions(path, ownerOnlyFile | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(DatabaseQueue::open(path));
    EXPECT_EQ(perms(path), ownerOnlyFile);
}

TEST_F(DatabaseQueueTest, FailuresGiveAnEmptyAnswerAndAMessageNotACrash) {
    struct Case {
        const char* sql;
        QVariantList args;
        const char* message;
    };
    // Each case fails at a different stage: a missing table, a parse error, too few or too many
    // arguments, a map that cannot be bound, and SQL that is only whitespace.
    const Case cases[] = {
        {"SELECT verson FROM 'T_Verson'", {}, "no such table"},
        {"SELEC 1", {}, "syntax error"},
        {"SELECT ?", {}, "1 arguments, 0 given"},
        {"SELECT 1", {1}, "0 arguments, 1 given"},
        {"SELECT ?", {QVariant::fromValue(QVariantMap{{"k", 1}})}, "cannot be stored"},
        {"   ", {}, "no statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        queue->inDatabase([&](Database& db) {
            // A failure gives a result that is not ok and empty, carries the same message as
            // lastErrorMessage, and sets hadError. executeUpdate with the same input returns
            // false.
            ResultSet r = db.executeQuery(c.sql, c.args);
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.isEmpty());
            EXPECT_FALSE(r.next());
            EXPECT_TRUE(r.errorMessage().contains(c.message)) << r.errorMessage().toStdString();
            EXPECT_EQ(db.lastErrorMessage(), r.errorMessage());
            EXPECT_TRUE(db.hadError());

            EXPECT_FALSE(db.executeUpdate(c.sql, c.args));
            EXPECT_TRUE(db.lastErrorMessage().contains(c.message));
        });
    }
    // The queue goes on working, and a success clears the message.
    queue->inDatabase([](Database& db) {
        // T_Verson was never created, so the first case really failed. A later success clears both
        // the message and hadError.
        EXPECT_FALSE(db.tableExists("T_Verson"));
        EXPECT_TRUE(db.executeUpdate("CREATE TABLE ok (x)"));
        EXPECT_TRUE(db.lastErrorMessage().isEmpty());
        EXPECT_FALSE(db.hadError());
    });
}

TEST(DatabaseQueueFile, AFileThatIsNoDatabaseIsRefusedWithItsReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath("my.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a database, so open returns null with the reason.
    f.write(QByteArray(4096, 'x'));
    f.close();
    QString error;
    EXPECT_FALSE(DatabaseQueue::open(path, &error));
    EXPECT_TRUE(error.contains("not a database")) << error.toStdString();

    // An empty path is also refused, with a message that is not empty.
    EXPECT_FALSE(DatabaseQueue::open(QString(), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
