#include "platform/db/DatabaseQueue.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

// One per database file: the connection and the lock that orders every job on it.
struct DatabaseQueue::Shared : std::enable_shared_from_this<DatabaseQueue::Shared> {
    QString path;
    sqlite3* handle = nullptr;
    Database db{nullptr};
    // Recursive: a job may call the queue again (a nested call runs at once).
    std::recursive_mutex lock;
    // The thread running a job now, so that its nested calls do not wait for the queue.
    std::atomic<std::thread::id> holder{};
    int savepointDepth = 0;

    // The background jobs: asked, not yet done. The thread starts with the first one.
    std::mutex laterMutex;
    std::condition_variable laterChanged;
    std::deque<std::function<void()>> later;
    bool laterRunning = false;
    bool stopping = false;
    std::thread worker;

    Shared(QString p, sqlite3* h) : path(std::move(p)), handle(h), db(h) {}
    ~Shared();

    // Runs fn on the calling thread once the background jobs asked before are done and no other
    // job runs; what fn throws reaches the caller.
    void sync(const std::function<void()>& fn) {
        if (holder.load() == std::this_thread::get_id()) {
            fn();  // nested in a job of this thread, which holds the queue already
            return;
        }
        waitForLater();
        // The job keeps the connection alive until it has returned, even when the last queue on
        // the file is dropped from inside it.
        const std::shared_ptr<Shared> keep = shared_from_this();
        run(fn);
    }

    void run(const std::function<void()>& fn) {
        std::lock_guard guard(lock);
        const std::thread::id outer = holder.exchange(std::this_thread::get_id());
        struct Restore {
            std::atomic<std::thread::id>& holder;
            std::thread::id outer;
            ~Restore() { holder.store(outer); }
        } restore{holder, outer};
        fn();
    }

    void waitForLater() {
        std::unique_lock guard(laterMutex);
        laterChanged.wait(guard, [this] { return later.empty() && !laterRunning; });
    }

    void queueLater(std::function<void()> job) {
        std::lock_guard guard(laterMutex);
        later.push_back(std::move(job));
        if (!worker.joinable()) worker = std::thread([this] { work(); });
        laterChanged.notify_all();
    }

    // The background thread: runs the jobs in order until the queue goes and none is left.
    void work() {
        std::unique_lock guard(laterMutex);
        for (;;) {
            laterChanged.wait(guard, [this] { return stopping || !later.empty(); });
            if (later.empty()) return;
            std::function<void()> job = std::move(later.front());
            later.pop_front();
            laterRunning = true;
            guard.unlock();
            run([&] {
                // Another process's lock is waited for here, where no caller waits on it.
                sqlite3_busy_timeout(handle, kBackgroundBusyMs);
                job();
                sqlite3_busy_timeout(handle, 0);
            });
            guard.lock();
            laterRunning = false;
            laterChanged.notify_all();
        }
    }
};

namespace {

std::mutex registryMutex;
// Open files by canonical path, so a second queue on a file joins the first one's worker. It
// lives as long as the process: a queue held by a static object (the reply cache) may close
// after every other static has gone.
std::map<QString, std::weak_ptr<DatabaseQueue::Shared>>& registry() {
    static auto* const r = new std::map<QString, std::weak_ptr<DatabaseQueue::Shared>>();
    return *r;
}

// Makes the missing folders of `dir`, each owner-only; folders that exist are left as they are.
bool makePrivateFolders(const QString& dir) {
    if (QFileInfo(dir).isDir()) return true;
    const QString parent = QFileInfo(dir).absolutePath();
    if (parent != dir && !makePrivateFolders(parent)) return false;
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
    ::chmod(native.constData(), 0700);  // whatever the umask made of it
    return true;
}

}  // namespace

DatabaseQueue::Shared::~Shared() {
    {
        std::lock_guard guard(laterMutex);
        stopping = true;
        laterChanged.notify_all();
    }
    if (worker.joinable()) worker.join();
    db.finalizeStatements();
    sqlite3_close_v2(handle);
    std::lock_guard lock(registryMutex);
    auto it = registry().find(path);
    if (it != registry().end() && it->second.expired()) registry().erase(it);
}

std::unique_ptr<DatabaseQueue> DatabaseQueue::open(const QString& path, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return std::unique_ptr<DatabaseQueue>();
    };
    if (path.isEmpty()) return fail(QStringLiteral("no database path"));

    std::lock_guard lock(registryMutex);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!makePrivateFolders(QFileInfo(absolute).absolutePath()))
        return fail(QStringLiteral("cannot create the folder of %1").arg(absolute));
    // Make the file ourselves so it never exists with wider permissions, even for a moment.
    const int fd =
        ::open(QFile::encodeName(absolute).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail(QStringLiteral("cannot create %1").arg(absolute));
    ::fchmod(fd, 0600);
    ::close(fd);

    // The same file under another name (a link, "..") must still find the same queue.
    const QString key = QFileInfo(absolute).canonicalFilePath();
    if (auto it = registry().find(key); it != registry().end()) {
        if (auto shared = it->second.lock())
            return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(shared)));
    }
    const QByteArray native = QFile::encodeName(key);

    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(native.constData(), &handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        const QString why = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                   : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close_v2(handle);
        return fail(why);
    }
    // Opening is lazy: read the schema now so a file that is not a database fails here. A file
    // another connection holds locked (another run closing it) is a database in use, not a bad
    // one: it opens, and its jobs meet the lock as any job would.
    char* err = nullptr;
    const int probe =
        sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (probe != SQLITE_OK && !Database::isLockCode(probe)) {
        const QString why = err ? QString::fromUtf8(err) : QStringLiteral("cannot read database");
        sqlite3_free(err);
        sqlite3_close_v2(handle);
        return fail(why);
    }
    sqlite3_free(err);

    auto shared = std::make_shared<Shared>(key, handle);
    registry()[key] = shared;
    return std::unique_ptr<DatabaseQueue>(new DatabaseQueue(std::move(shared)));
}

DatabaseQueue::DatabaseQueue(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

DatabaseQueue::~DatabaseQueue() = default;

QString DatabaseQueue::path() const {
    return shared_->path;
}

void DatabaseQueue::inDatabase(const std::function<void(Database&)>& fn) {
    Shared* s = shared_.get();
    s->sync([s, &fn] { fn(s->db); });
}

bool DatabaseQueue::inTransaction(const std::function<void(Database&, bool& rollback)>& fn) {
    Shared* s = shared_.get();
    bool committed = false;
    s->sync([s, &fn, &committed] { committed = transaction(s, fn); });
    return committed;
}

void DatabaseQueue::inTransactionLater(std::function<void(Database&, bool& rollback)> fn,
                                       std::function<void(bool committed)> done) {
    Shared* s = shared_.get();
    s->queueLater([s, fn = std::move(fn), done = std::move(done)] {
        bool committed = false;
        try {
            committed = transaction(s, fn);
        } catch (...) {
            // Nobody is there to take it: the transaction is rolled back, the job has failed.
        }
        if (done) done(committed);
    });
}

bool DatabaseQueue::transaction(Shared* s,
                                const std::function<void(Database&, bool& rollback)>& fn) {
    bool committed = false;
    [&] {
        Database& db = s->db;
        // Already inside a transaction (a nested call from a job): use a savepoint.
        const bool nested = db.inTransaction();
        const QString savepoint = QStringLiteral("queue_savepoint_%1").arg(s->savepointDepth + 1);
        if (!db.execRaw(nested ? QStringLiteral("SAVEPOINT ") + savepoint
                               : QStringLiteral("BEGIN IMMEDIATE")))
            return;
        if (nested) ++s->savepointDepth;

        // Undoing keeps the job's own message: that is the failure the caller wants to read.
        auto undo = [&] {
            const QString message = db.lastErrorMessage();
            const int code = db.lastErrorCode();
            if (nested) {
                --s->savepointDepth;
                db.execRaw(QStringLiteral("ROLLBACK TO ") + savepoint);
                db.execRaw(QStringLiteral("RELEASE ") + savepoint);
            } else if (db.inTransaction()) {
                db.execRaw(QStringLiteral("ROLLBACK"));
            }
            db.setError(code, message);
        };

        bool rollback = false;
        try {
            fn(db, rollback);
        } catch (...) {
            undo();
            throw;
        }
        if (rollback) {
            undo();
            return;
        }
        if (nested) {
            --s->savepointDepth;
            committed = db.execRaw(QStringLiteral("RELEASE ") + savepoint);
            return;
        }
        if (!db.inTransaction()) {
            db.setError(SQLITE_MISUSE, QStringLiteral("the transaction was ended inside the job"));
            return;
        }
        committed = db.execRaw(QStringLiteral("COMMIT"));
        if (!committed) undo();
    }();
    return committed;
}

}  // namespace platform
