#pragma once

#include <mutex>
#include <vector>

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/DatabaseQueue.h"
#include "platform/json/JsonModel.h"

// The reply cache: the last known reply of a few operations in "my.db" (the application's
// data folder, owner-only), so the start-up records, the Home and Life tabs and the Square feed
// can show their last content offline. Every statement runs on the one database queue; the
// calls wait for it, so they are made on the main thread and never overlap. The file keeps a
// write-ahead log with synchronous NORMAL: a store does not wait for the disk, and a power loss
// may cost the last stores but never leaves the file broken.
//
// The file is opened, and its tables made, once per process by open(): at launch on the thread
// that prepares the first screens, and on a first start (no file yet: holdCreation()) there only
// once the first screen has been painted, since making it waits for the disk. A call that
// needs the file meanwhile waits for it; a store or removal nobody waits for (storeLater,
// forgetSignedInSessionLater) does not: it is handed to the database queue, in the order asked,
// once the file is open, and it never opens the file on the caller's thread.
//
// The cache knows its nine tables and their JSON columns (cacheTables()); table and column
// names only ever come from that list, never from a caller's text, and values are always bound.
class ZTSQLitManager {
public:
    // The table of the feed pages, keyed by page; every other table holds one row keyed "0".
    static inline const QString kTopicListTable = QStringLiteral("T_Square_topicList");

    struct Table {
        QString name;
        QString jsonColumn;
    };
    static const QList<Table>& cacheTables();
    // The JSON column of a cache table; null when `table` is not one of them.
    static QString jsonColumnOf(const QString& table);

    // The cache; making it touches no file.
    static ZTSQLitManager& sharemanager();
    // Opens the file and makes its tables, once for the process; a call on another thread
    // meanwhile waits for it. Every call below that needs the file opens it first.
    void open();
    // For the start: when the file does not exist yet (a first start), its making waits for the
    // next open() (the start calls it once the first screen is painted), and a store or removal
    // nobody waits for stays queued until then instead of opening the file elsewhere at once.
    // When the file exists, nothing changes. Answers whether the making waits.
    bool holdCreation();

    // Opens the cache database at `path`. A file that cannot be opened, or whose cache tables
    // cannot be read with the columns the schema gives them, is moved aside (kept as
    // "<path>.unreadable-<time>", with its journal) and a new database made in its place, with a
    // log line: a broken file never turns caching off for good. Null only when no database can
    // be made there at all.
    static std::unique_ptr<platform::DatabaseQueue> openCache(const QString& path);

    // Runs the schema script ":/sql/<resourceName>" in one transaction. Safe to run again: it
    // only creates what is missing.
    bool creatTable(const QString& resourceName);
    // The same on the database queue's background thread: the caller never waits for the file,
    // also while it is still being opened (or, on a first start, not made yet) elsewhere.
    void creatTableLater(const QString& resourceName);

    // Stores a reply model's written form as the table's one row (the feed: the row of page
    // `primaryKey`), replacing the row stored before. `tableSecondKey` must be the table's
    // JSON column. The creation time is filled by the database; `creatTime` is not used.
    bool saveDateWithObject(const platform::JsonModel& object, const QString& tableName,
                            quint64 primaryKey, const QString& tableSecondKey,
                            const QVariant& creatTime = QVariant());

    // The store above for a reply that is already shown: the JSON is written now, the row on the
    // database queue's background thread (reads and removals asked later wait for it), so the
    // caller goes on at once, also while the file is still being opened elsewhere. A failure is
    // logged there.
    void storeLater(const platform::JsonModel& object, const QString& tableName, quint64 primaryKey,
                    const QString& tableSecondKey);

    // The cached model of the table, or nullptr when nothing readable is stored (no table yet,
    // no row, a value that does not parse into M). For the feed: the lowest stored page at or
    // above `pageIndex`.
    template <class M>
    std::shared_ptr<M> readDateFromDateBaseWithObject(const QString& tableName, quint64 pageIndex,
                                                      const QString& keyName) {
        const std::optional<QByteArray> bytes = readJson(tableName, pageIndex, keyName);
        if (!bytes) return nullptr;
        return platform::fromJson<M>(*bytes);
    }
    // The store above for a model already written as JSON bytes (the feed and the benchmarks).
    bool saveJson(const QByteArray& json, const QString& tableName, quint64 primaryKey,
                  const QString& tableSecondKey);
    // The stored JSON bytes of the row the read above takes.
    std::optional<QByteArray> readJson(const QString& tableName, quint64 pageIndex,
                                       const QString& keyName);

    // Deletes the one row of a one-row table. False when the table is not such a table of the
    // cache or the statement failed; a table without its row is fine.
    bool removeRow(const QString& tableName);
    // Forgets the signed-in session an offline start would reopen: the cached context, the
    // cached profile and the feed pages it saw, written into the file at once (not left to the
    // next checkpoint). Every end of a session (sign-out, a changed password) goes through here,
    // and ends the session scope (ZTScopes::session()).
    void forgetSignedInSession();
    // The same on the database queue's background thread, for a start the service answered
    // signed out: the caller goes on at once, also while the file is still being opened
    // elsewhere.
    void forgetSignedInSessionLater();

    // Runs one statement of the application's own on the queue and hands `finish` its rows
    // (column name -> value, in the database's order; an empty list when none), or nullopt when
    // the statement failed. Values travel as bound arguments.
    using Rows = std::optional<QList<QVariantMap>>;
    void recordSet(const QString& sql, const std::function<void(Rows)>& finish,
                   const QVariantList& args = {});

    // The feed pages kept for offline use: pages 1 to this one. A page past it is not stored
    // (the offline feed ends there), and the trim removes any an older run left.
    static constexpr qint64 kMaxFeedPages = 50;

    // The trim: deletes the feed pages stored more than five days ago and those past
    // kMaxFeedPages, then gives the freed space back to the file system (the file shrinks; a
    // file made before it kept its free pages is rebuilt once to do so). Answers how many pages
    // went. It runs at start once the first screen is up (off the main thread), at quit and
    // when the application goes to the background, so that the file stays bounded on a desktop,
    // which never goes to the background.
    int clearCache();

    double dbCacheTime() const { return dbCacheTime_; }
    // Null when the database could not be opened: then nothing is stored and every read is
    // absent.
    platform::DatabaseQueue* queue();
    QString path() const { return path_; }

private:
    ZTSQLitManager();
    using Later = std::function<void(platform::DatabaseQueue&)>;
    // Runs `job` (which only hands work to the queue's background thread) once the file is open:
    // now when it is, else as the opening ends, on the thread that opens it (a background thread
    // when nobody is opening it yet). Never waits for the file.
    void whenOpen(Later job);
    // Runs the schema script on the open queue (creatTable without opening the file first).
    bool runSchema(const QString& resourceName);

    std::unique_ptr<platform::DatabaseQueue> queue_;
    std::once_flag opened_;
    std::mutex laterMutex_;
    bool opening_ = false;            // open() has begun, or was asked of a background thread
    bool open_ = false;               // open() has ended: later_ went to the queue
    bool held_ = false;               // holdCreation(): later_ waits for open() to be called
    std::vector<Later> later_;        // asked before the file was open
    double dbCacheTime_ = -432000.0;  // five days back, in seconds
    QString path_;
};
