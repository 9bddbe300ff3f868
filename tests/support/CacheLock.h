#pragma once

#include <QString>

struct sqlite3;

namespace zt::test {

// Another process's write lock on a database file (the reply cache): a connection of its own
// with an open write transaction, until release() or the end of the object. Meanwhile it reads
// what was stored before the lock.
class CacheLock {
public:
    explicit CacheLock(const QString& path);
    ~CacheLock();
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

    bool isHeld() const { return held_; }
    // The rows of `table` as the file holds them; -1 when it cannot be read.
    int rowCount(const QString& table) const;
    void release();

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

}  // namespace zt::test
