/*
 * Holds a SQLite write lock from a connection of its own. The constructor opens the file and runs
 * BEGIN IMMEDIATE, which takes the write lock at once rather than at the first write. release()
 * commits to drop it, and the destructor releases and then closes. held_ is true only when both
 * the open and the BEGIN succeeded.
 */
#include "tests/support/CacheLock.h"

#include <sqlite3.h>

#include <QFile>
#include <cstdlib>

namespace zt::test {

CacheLock::CacheLock(const QString& path) {
    if (sqlite3_open(QFile::encodeName(path).constData(), &db_) != SQLITE_OK) return;
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

CacheLock::~CacheLock() {
    release();
    sqlite3_close(db_);
}

int CacheLock::rowCount(const QString& table) const {
    int n = -1;
    // The table name is wrapped in double quotes, SQLite's identifier quoting.
    const QByteArray sql = "SELECT count(*) FROM \"" + table.toUtf8() + "\"";
    // The callback runs once for the single result row; if the query fails it never runs and n
    // stays -1.
    sqlite3_exec(
        db_, sql.constData(),
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &n, nullptr);
    return n;
}

void CacheLock::release() {
    // The held_ check makes release() idempotent, so the destructor can call it after an explicit
    // release.
    if (!held_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    held_ = false;
}

}  // namespace zt::test
