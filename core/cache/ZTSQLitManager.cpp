#include "core/cache/ZTSQLitManager.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include "core/ZTScopes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

using platform::Database;

namespace {

bool isOneRowTableWithoutLog(const QString& table) {
    return table == QStringLiteral("T_Verson") || table == QStringLiteral("T_Lancher");
}

QByteArray compactJson(const QVariantMap& dictionary) {
    return QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson(QJsonDocument::Compact);
}

// Why the cache tables of `queue` cannot be used, or a null text when they can: every table
// that exists must read with its columns (a table not made yet is fine: the schema makes it).
// A file another connection holds locked cannot be judged and is kept as it is.
QString unusableBecause(platform::DatabaseQueue& queue) {
    QString why;
    queue.inDatabase([&](Database& db) {
        for (const ZTSQLitManager::Table& t : ZTSQLitManager::cacheTables()) {
            if (!db.tableExists(t.name)) {
                if (!db.hadError() || db.lastErrorWasLock()) continue;
                why = db.lastErrorMessage();
                return;
            }
            const QString key = t.name == ZTSQLitManager::kTopicListTable
                                    ? QStringLiteral("pageIndex")
                                    : QStringLiteral("ID");
            const QString sql =
                QStringLiteral("SELECT %1, \"%2\", userID, createTime FROM \"%3\" LIMIT 1;")
                    .arg(key, t.jsonColumn, t.name);
            if (!db.executeQuery(sql).ok()) {
                if (db.lastErrorWasLock()) continue;
                why = db.lastErrorMessage();
                if (why.isEmpty()) why = QStringLiteral("cannot read %1").arg(t.name);
                return;
            }
        }
    });
    return why;
}

// Renames the database and its journal files to "<path>.unreadable-<time>[...]"; answers the
// new name of the database, or a null text when it could not be moved.
QString moveAside(const QString& path) {
    const QString stamp = platform::Clock::current().now().toLocalTime().toString(
        QStringLiteral("yyyyMMdd-HHmmsszzz"));
    QString aside = QStringLiteral("%1.unreadable-%2").arg(path, stamp);
    for (int n = 1; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1.unreadable-%2-%3").arg(path, stamp).arg(n);
    if (!QFile::rename(path, aside)) return QString();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString extra = path + QLatin1String(suffix);
        if (QFile::exists(extra)) QFile::rename(extra, aside + QLatin1String(suffix));
    }
    return aside;
}

// A cache may lose its last writes when the power goes (the replies come again at the next
// start) but must never be left broken. The write-ahead log with synchronous NORMAL keeps the
// file whole without waiting for the disk at each commit: only a checkpoint syncs, and that runs
// where the log has grown, not on every store.
std::unique_ptr<platform::DatabaseQueue> withWriteAheadLog(
    std::unique_ptr<platform::DatabaseQueue> queue) {
    if (!queue) return queue;
    queue->inDatabase([](Database& db) {
        // Free pages go back to the file system at each trim (incremental vacuum). This only
        // takes on a file without tables yet; an older file is rebuilt once by its first trim.
        db.executeUpdate(QStringLiteral("PRAGMA auto_vacuum=INCREMENTAL;"));
        QString mode;
        {
            platform::ResultSet result =
                db.executeQuery(QStringLiteral("PRAGMA journal_mode=WAL;"));
            if (result.ok() && result.next()) mode = result.value(0).toString();
        }
        if (mode.compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
            platform::log(
                QStringLiteral("缓存数据库未能使用预写日志: %1").arg(db.lastErrorMessage()));
        db.executeUpdate(QStringLiteral("PRAGMA synchronous=NORMAL;"));
    });
    return queue;
}

}  // namespace

std::unique_ptr<platform::DatabaseQueue> ZTSQLitManager::openCache(const QString& path) {
    QString why;
    auto queue = platform::DatabaseQueue::open(path, &why);
    if (queue) why = unusableBecause(*queue);
    if (queue && why.isNull()) return withWriteAheadLog(std::move(queue));
    // Close it before the file moves, so the new one is not the old one under a name.
    queue.reset();
    const QString aside = QFile::exists(path) ? moveAside(path) : QString();
    if (aside.isNull()) {
        platform::log(QStringLiteral("打开数据库失败: %1").arg(why));
        return nullptr;
    }
    platform::log(QStringLiteral("缓存数据库无法使用 (%1)，已移至 %2，新建数据库").arg(why, aside));
    QString error;
    queue = platform::DatabaseQueue::open(path, &error);
    if (!queue) platform::log(QStringLiteral("打开数据库失败: %1").arg(error));
    return withWriteAheadLog(std::move(queue));
}

const QList<ZTSQLitManager::Table>& ZTSQLitManager::cacheTables() {
    static const QList<Table> tables{
        {QStringLiteral("T_Verson"), QStringLiteral("verson")},
        {QStringLiteral("T_Lancher"), QStringLiteral("lancher")},
        {QStringLiteral("T_UserInfo"), QStringLiteral("userInfo")},
        {QStringLiteral("T_Home_slider"), QStringLiteral("slider")},
        {QStringLiteral("T_WebExtension"), QStringLiteral("webExtension")},
        {QStringLiteral("T_NewList"), QStringLiteral("newList")},
        {QStringLiteral("T_Life_slider"), QStringLiteral("slider")},
        {QStringLiteral("T_ExtensionList"), QStringLiteral("extensionList")},
        {kTopicListTable, QStringLiteral("topicList")},
    };
    return tables;
}

QString ZTSQLitManager::jsonColumnOf(const QString& table) {
    for (const Table& t : cacheTables()) {
        if (t.name == table) return t.jsonColumn;
    }
    return QString();
}

ZTSQLitManager& ZTSQLitManager::sharemanager() {
    static ZTSQLitManager manager;  // made once, thread-safe
    return manager;
}

ZTSQLitManager::ZTSQLitManager() : path_(platform::paths::dataDir() + QStringLiteral("/my.db")) {}

void ZTSQLitManager::open() {
    std::call_once(opened_, [this] {
        {
            std::lock_guard lock(laterMutex_);
            opening_ = true;
        }
        platform::log(QStringLiteral("path = %1").arg(path_));
        queue_ = openCache(path_);
        if (queue_) {
            // The cache holds the signed-in account's records: owner-only, also for a file an
            // older run left behind.
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The tables are made as the cache opens, and again at each report of a connected
            // network. A reply stored before the first report (the version record, when its
            // reply comes before the reachability watcher has started) would otherwise find no
            // table and be lost.
            runSchema(QStringLiteral("kovari.sql"));
        }
        // What was asked meanwhile goes to the queue first, in its order: anything asked from
        // now on waits for this opening to end, or finds it ended.
        std::lock_guard lock(laterMutex_);
        for (Later& job : later_)
            if (queue_) job(*queue_);
        later_.clear();
        open_ = true;
    });
}

bool ZTSQLitManager::holdCreation() {
    std::lock_guard lock(laterMutex_);
    held_ = !open_ && !opening_ && !QFile::exists(path_);
    return held_;
}

platform::DatabaseQueue* ZTSQLitManager::queue() {
    open();
    return queue_.get();
}

void ZTSQLitManager::whenOpen(Later job) {
    {
        std::unique_lock lock(laterMutex_);
        if (!open_) {
            later_.push_back(std::move(job));
            if (opening_ || held_) return;
            opening_ = true;
            lock.unlock();
            // Nobody opens the file yet (the preparing thread has not come to it): one of the
            // application's background threads does, never the caller's.
            platform::dispatch::background([this] { open(); });
            return;
        }
    }
    if (queue_) job(*queue_);
}

bool ZTSQLitManager::creatTable(const QString& resourceName) {
    return queue() && runSchema(resourceName);
}

namespace {

// The schema script ":/sql/<resourceName>"; none (logged) when it cannot be read.
std::optional<QString> schemaScript(const QString& resourceName) {
    QFile file(QStringLiteral(":/sql/") + resourceName);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::log(QStringLiteral("创表失败"));
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

void runScript(Database& db, bool& rollback, const QString& script) {
    if (!db.executeStatements(script)) {
        platform::log(db.lastErrorMessage());
        rollback = true;
    }
}

void logSchemaOutcome(bool ok) {
    platform::log(ok ? QStringLiteral("创表成功") : QStringLiteral("创表失败"));
}

}  // namespace

bool ZTSQLitManager::runSchema(const QString& resourceName) {
    const std::optional<QString> script = schemaScript(resourceName);
    if (!script) return false;
    const bool ok = queue_->inTransaction(
        [&](Database& db, bool& rollback) { runScript(db, rollback, *script); });
    logSchemaOutcome(ok);
    return ok;
}

void ZTSQLitManager::creatTableLater(const QString& resourceName) {
    std::optional<QString> script = schemaScript(resourceName);
    if (!script) return;
    whenOpen([script = std::move(*script)](platform::DatabaseQueue& queue) {
        queue.inTransactionLater(
            [script](Database& db, bool& rollback) { runScript(db, rollback, script); },
            logSchemaOutcome);
    });
}

namespace {

struct Store {
    QString sql;
    QVariantList args;
};

// The statement that makes `json` the table's row (the feed's: the row of page `primaryKey`);
// none when `column` is not the table's JSON column or the table not the cache's.
std::optional<Store> storeStatement(const QString& tableName, quint64 primaryKey,
                                    const QString& column, const QByteArray& json) {
    if (column.isNull() || ZTSQLitManager::jsonColumnOf(tableName) != column) return std::nullopt;
    if (tableName == ZTSQLitManager::kTopicListTable) {
        return Store{QStringLiteral("INSERT OR REPLACE INTO \"%1\" (pageIndex,\"%2\",userID) "
                                    "VALUES (?,?,?);")
                         .arg(tableName, column),
                     {qint64(primaryKey), json, QStringLiteral("0")}};
    }
    return Store{QStringLiteral("INSERT OR REPLACE INTO \"%1\" (ID,\"%2\",userID) VALUES (?,?,?);")
                     .arg(tableName, column),
                 {QStringLiteral("0"), json, QStringLiteral("0")}};
}

// A feed page past the ones kept: nothing to store, and no failure either.
bool pastKeptPages(const QString& tableName, quint64 primaryKey) {
    return tableName == ZTSQLitManager::kTopicListTable &&
           primaryKey > quint64(ZTSQLitManager::kMaxFeedPages);
}

void logFailedStore(const QString& tableName) {
    if (!isOneRowTableWithoutLog(tableName)) platform::log(QStringLiteral("插入失败"));
}

}  // namespace

bool ZTSQLitManager::saveDateWithObject(const platform::JsonModel& object, const QString& tableName,
                                        quint64 primaryKey, const QString& tableSecondKey,
                                        const QVariant&) {
    if (!storeStatement(tableName, primaryKey, tableSecondKey, QByteArray())) {
        platform::log(QStringLiteral("插入失败"));
        return false;
    }
    if (pastKeptPages(tableName, primaryKey)) return true;
    return saveJson(compactJson(object.toMap()), tableName, primaryKey, tableSecondKey);
}

void ZTSQLitManager::storeLater(const platform::JsonModel& object, const QString& tableName,
                                quint64 primaryKey, const QString& tableSecondKey) {
    if (pastKeptPages(tableName, primaryKey) &&
        ZTSQLitManager::jsonColumnOf(tableName) == tableSecondKey)
        return;
    std::optional<Store> store =
        storeStatement(tableName, primaryKey, tableSecondKey, compactJson(object.toMap()));
    if (!store) {
        platform::log(QStringLiteral("插入失败"));
        return;
    }
    whenOpen([store = std::move(*store), tableName](platform::DatabaseQueue& queue) {
        queue.inTransactionLater(
            [store](Database& db, bool& rollback) {
                if (!db.executeUpdate(store.sql, store.args)) rollback = true;
            },
            [tableName](bool committed) {
                if (!committed) logFailedStore(tableName);
            });
    });
}

bool ZTSQLitManager::saveJson(const QByteArray& json, const QString& tableName, quint64 primaryKey,
                              const QString& tableSecondKey) {
    const std::optional<Store> store = storeStatement(tableName, primaryKey, tableSecondKey, json);
    if (store && pastKeptPages(tableName, primaryKey)) return true;
    platform::DatabaseQueue* queue = store ? this->queue() : nullptr;
    if (!queue) return false;
    const bool ok = queue->inTransaction([&](Database& db, bool& rollback) {
        if (!db.executeUpdate(store->sql, store->args)) rollback = true;
    });
    if (!ok) logFailedStore(tableName);
    return ok;
}

namespace {
// Deletes the row of a one-row table (its ID is always "0").
bool deleteOneRow(Database& db, const QString& table) {
    return db.executeUpdate(QStringLiteral("DELETE FROM \"%1\" WHERE ID = ?;").arg(table),
                            {QStringLiteral("0")});
}
}  // namespace

bool ZTSQLitManager::removeRow(const QString& tableName) {
    if (jsonColumnOf(tableName).isNull() || tableName == kTopicListTable) return false;
    platform::DatabaseQueue* queue = this->queue();
    if (!queue) return false;
    return queue->inTransaction([&](Database& db, bool& rollback) {
        if (!deleteOneRow(db, tableName)) rollback = true;
    });
}

namespace {
// Deletes what a signed-in session leaves in the cache: its context, its profile and the feed
// pages it saw (each topic carries whether this student liked or commented it). Answers whether
// anything went.
bool deleteSessionRows(Database& db, bool& rollback) {
    int gone = 0;
    for (const QString& table : {QStringLiteral("T_Lancher"), QStringLiteral("T_UserInfo"),
                                 ZTSQLitManager::kTopicListTable}) {
        if (!db.tableExists(table)) continue;
        const bool ok = table == ZTSQLitManager::kTopicListTable
                            ? db.executeUpdate(QStringLiteral("DELETE FROM \"%1\";").arg(table))
                            : deleteOneRow(db, table);
        if (!ok) {
            rollback = true;
            return false;
        }
        gone += db.changes();
    }
    return gone > 0;
}

// A store may be lost when the power goes; a forgotten session must not come back with it (an
// offline start would open it again). The log reaches the disk only at a checkpoint, so the
// removal is written into the file itself.
void checkpointIntoFile(Database& db) {
    if (!db.executeQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);")).ok())
        platform::log(QStringLiteral("退出登录未能写入缓存: %1").arg(db.lastErrorMessage()));
}
}  // namespace

void ZTSQLitManager::forgetSignedInSession() {
    ZTScopes::sessionForgotten();
    platform::DatabaseQueue* queue = this->queue();
    if (!queue) return;
    bool gone = false;
    queue->inTransaction(
        [&](Database& db, bool& rollback) { gone = deleteSessionRows(db, rollback); });
    if (gone) queue->inDatabase(checkpointIntoFile);
}

void ZTSQLitManager::forgetSignedInSessionLater() {
    ZTScopes::sessionForgotten();
    whenOpen([](platform::DatabaseQueue& queue) {
        auto gone = std::make_shared<bool>(false);
        queue.inTransactionLater(
            [gone](Database& db, bool& rollback) { *gone = deleteSessionRows(db, rollback); },
            // On the queue's thread, after the commit: the checkpoint runs there too.
            [gone, queue = &queue](bool committed) {
                if (committed && *gone) queue->inDatabase(checkpointIntoFile);
            });
    });
}

std::optional<QByteArray> ZTSQLitManager::readJson(const QString& tableName, quint64 pageIndex,
                                                   const QString& keyName) {
    const QString column = jsonColumnOf(tableName);
    if (column.isNull() || column != keyName) return std::nullopt;
    QString sql;
    QVariantList args;
    if (tableName == kTopicListTable) {
        // The nearest page at or above the asked one, in page order.
        sql = QStringLiteral(
                  "SELECT \"%1\" FROM \"%2\" WHERE pageIndex >= ? "
                  "ORDER BY pageIndex LIMIT 1;")
                  .arg(column, tableName);
        args << qint64(pageIndex);
    } else {
        sql = QStringLiteral("SELECT \"%1\" FROM \"%2\";").arg(column, tableName);
    }
    std::optional<QByteArray> bytes;
    platform::DatabaseQueue* queue = this->queue();
    if (!queue) return bytes;
    // The first row's one column, read straight from the result (no row map on this hot path).
    queue->inDatabase([&](Database& db) {
        platform::ResultSet result = db.executeQuery(sql, args);
        if (!result.ok() || !result.next()) return;
        const QVariant value = result.value(0);
        if (!value.isNull()) bytes = value.toByteArray();
    });
    return bytes;
}

void ZTSQLitManager::recordSet(const QString& sql, const std::function<void(Rows)>& finish,
                               const QVariantList& args) {
    Rows rows;
    if (platform::DatabaseQueue* queue = this->queue()) {
        queue->inDatabase([&](Database& db) {
            platform::ResultSet result = db.executeQuery(sql, args);
            if (result.ok()) rows = result.rows();
        });
    }
    if (finish) finish(rows);
}

namespace {

// Gives the file's free pages back to the file system. A file made before the cache kept
// auto_vacuum incremental is rebuilt once (VACUUM takes the new setting over); from then on an
// incremental vacuum is enough. VACUUM writes the whole file through the write-ahead log, so the
// log is checkpointed and truncated after it, or the space would move there instead.
void giveBackFreePages(Database& db) {
    int mode = 0;
    {
        platform::ResultSet result = db.executeQuery(QStringLiteral("PRAGMA auto_vacuum;"));
        if (result.ok() && result.next()) mode = result.value(0).toInt();
    }
    constexpr int kIncremental = 2;
    bool ok = true;
    if (mode != kIncremental) {
        ok = db.executeUpdate(QStringLiteral("PRAGMA auto_vacuum=INCREMENTAL;")) &&
             db.executeUpdate(QStringLiteral("VACUUM;"));
    } else {
        ok = db.executeQuery(QStringLiteral("PRAGMA incremental_vacuum;")).ok();
    }
    if (ok) ok = db.executeQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);")).ok();
    if (!ok) platform::log(QStringLiteral("缓存空间未能释放: %1").arg(db.lastErrorMessage()));
}

}  // namespace

int ZTSQLitManager::clearCache() {
    platform::DatabaseQueue* queue = this->queue();
    if (!queue) return 0;
    const QDateTime limit =
        platform::Clock::current().now().addMSecs(qint64(dbCacheTime_ * 1000.0)).toLocalTime();
    const QString text = QLocale(QStringLiteral("en")).toString(limit, "yyyy-MM-dd HH:mm:ss");
    int deleted = 0;
    QString failure;
    const bool ok = queue->inTransaction([&](Database& db, bool& rollback) {
        if (!db.executeUpdate(QStringLiteral("DELETE FROM T_Square_topicList WHERE createTime < ?"),
                              {text})) {
            rollback = true;
            return;
        }
        deleted = db.changes();
        // An older run may have kept more pages than the offline feed reads.
        if (!db.executeUpdate(QStringLiteral("DELETE FROM T_Square_topicList WHERE pageIndex > ?"),
                              {kMaxFeedPages})) {
            rollback = true;
            return;
        }
        deleted += db.changes();
    });
    if (!ok) {
        // A full disk: the pages stay until a trim that has the room to delete them (the next
        // one tries again), and what the failed write took of the log goes back to the disk.
        queue->inDatabase([&](Database& db) {
            failure = db.lastErrorMessage();
            db.executeQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        });
        platform::log(QStringLiteral("缓存清理失败: %1").arg(failure));
        return 0;
    }
    queue->inDatabase(giveBackFreePages);
    // Logged once the space is given back as well: the line marks the end of the trim.
    platform::log(QStringLiteral("清除了%1条数据").arg(deleted));
    return deleted;
}
