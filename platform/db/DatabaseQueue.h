#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/db/Database.h"

namespace platform {

// A serial queue over one SQLite database file. Every job runs on the queue's own worker thread,
// one at a time, while the calling thread waits for it; so statements from any thread never
// overlap and no caller needs a lock. Queues opened on the same file share one worker and one
// connection, hence one order of execution.
//
// A job may call inDatabase / inTransaction on the same queue again: the nested call runs at once
// on the worker instead of waiting for itself. A nested transaction is a savepoint, so its
// rollback undoes only its own part. A job must not wait on the queue of another file whose jobs
// in turn wait on this one: two workers waiting on each other cannot be told apart from work.
//
// An exception thrown by a job rolls back its transaction and is rethrown to the caller.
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

    struct Shared;  // the worker and connection of one file (internal)

private:
    explicit DatabaseQueue(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
