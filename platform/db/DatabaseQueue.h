#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/db/Database.h"

namespace platform {

// A serial queue over one SQLite database file. Every job runs on the thread that asked for it,
// under the connection's lock, one at a time; so statements from any thread never overlap and no
// caller needs a lock of its own. Running the job where it was asked costs no hop to another
// thread and back, which is most of a small read's time. Queues opened on the same file share
// one connection and one lock, hence one order of execution.
//
// A job may call inDatabase / inTransaction on the same queue again: the nested call runs at once
// instead of waiting for itself. A nested transaction is a savepoint, so its rollback undoes only
// its own part. A job must not wait on the queue of another file whose jobs in turn wait on this
// one from another thread: two locks taken in opposite orders wait on each other for ever.
//
// An exception thrown by a job rolls back its transaction and is rethrown to the caller.
//
// A write nobody waits for (storing a reply that is already shown) goes through
// inTransactionLater: it runs on the queue's own background thread, started by the first such
// job, in the order asked; a job asked afterwards on any thread waits until the ones asked
// before it are done, so a read after a store sees the store. A background job must not drop the
// last queue of its file.
class DatabaseQueue {
public:
    // Opens (and creates) the database at `path`. A new file is made owner-only (0600), and any
    // missing folders on the way owner-only (0700). Answers null, with the reason in `error`, when
    // the file cannot be opened.
    static std::unique_ptr<DatabaseQueue> open(const QString& path, QString* error = nullptr);
    ~DatabaseQueue();

    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    QString path() const;

    // Runs fn(db) on the queue and returns when it is done.
    void inDatabase(const std::function<void(Database&)>& fn);
    // Runs fn(db, rollback) inside a transaction on the queue and returns when it is done. The job
    // sets `rollback` to undo its work; otherwise the transaction is committed. Answers true
    // when the work was committed, false when it was rolled back or the transaction could not
    // begin or commit (the job does not run when it cannot begin).
    bool inTransaction(const std::function<void(Database&, bool& rollback)>& fn);
    // Runs fn(db, rollback) inside a transaction on the background thread, after every job asked
    // before it, and returns at once; `done` (optional) learns there whether it was committed.
    // Unlike a caller's job, which fails at once, it waits up to kBackgroundBusyMs for a lock
    // another process holds on the file. Jobs still queued when the last queue of the file goes
    // are run first.
    void inTransactionLater(std::function<void(Database&, bool& rollback)> fn,
                            std::function<void(bool committed)> done = nullptr);
    static constexpr int kBackgroundBusyMs = 10000;

    struct Shared;  // the connection and lock of one file (internal)

private:
    explicit DatabaseQueue(std::shared_ptr<Shared> shared);
    // fn(db, rollback) in a transaction (a savepoint when nested); answers whether it was
    // committed. Runs on the thread that holds the queue.
    static bool transaction(Shared* s, const std::function<void(Database&, bool& rollback)>& fn);
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
