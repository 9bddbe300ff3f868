#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <unordered_map>

#include "platform/db/ResultSet.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class DatabaseQueue;

// One open SQLite connection, as a job of a DatabaseQueue sees it. It exists only inside the
// queue and is handed to jobs by reference; keep no pointer to it after the job returns.
//
// Arguments are always bound, never pasted into the SQL, so quotes or SQL inside a value stay
// plain data. Nothing here throws or aborts: a failed statement answers false (or a failed
// ResultSet) and keeps SQLite's message in lastErrorMessage() until the next call.
class Database {
public:
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement (INSERT, UPDATE, DELETE, CREATE...) with `args` bound to its "?"
    // placeholders in order. A QVariant binds by its type: text, integer (bool too), real,
    // QByteArray as a blob, a null or invalid QVariant as NULL. The number of arguments must
    // match the placeholders.
    bool executeUpdate(const QString& sql, const QVariantList& args = {});
    // Runs a batch of statements separated by ";" (a schema script); stops at the first failure.
    bool executeStatements(const QString& sql);
    // Runs one query with bound arguments and reads all its rows. Statements are prepared once per
    // connection and reused (a cache feed read asks the same SQL again and again).
    ResultSet executeQuery(const QString& sql, const QVariantList& args = {});

    // Rows changed by the last INSERT, UPDATE or DELETE that completed.
    int changes() const;
    // SQLite's message for the last failed call, empty after a call that succeeded.
    QString lastErrorMessage() const { return lastError_; }
    int lastErrorCode() const { return lastCode_; }
    bool hadError() const { return lastCode_ != 0; }
    // Whether the last call failed only because another connection held the file locked.
    bool lastErrorWasLock() const { return isLockCode(lastCode_); }
    // Whether an SQLite result code (extended or not) says the file was locked.
    static bool isLockCode(int code);

    bool tableExists(const QString& name);
    // True between beginTransaction() and its end (also inside a queue's inTransaction).
    bool inTransaction() const;

private:
    friend class DatabaseQueue;
    explicit Database(sqlite3* handle) : db_(handle) {}

    bool execRaw(const QString& sql);
    // The prepared statement of `sql` with `args` bound, ready to step; null (error recorded) when
    // it cannot be prepared or bound. It stays owned by the cache.
    sqlite3_stmt* prepared(const QString& sql, const QVariantList& args);
    void finalizeStatements();
    void setError(int code, const QString& message);
    void setErrorFromHandle(int code);
    void clearError();

    sqlite3* db_ = nullptr;
    // Statements by SQL text; bounded so that SQL built from many table names cannot grow it
    // without end.
    std::unordered_map<QString, sqlite3_stmt*> statements_;
    QString lastError_;
    int lastCode_ = 0;
};

}  // namespace platform
