#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <stdexcept>

struct sqlite3;

namespace standin {

// A failed statement. Handlers let it escape: the dispatcher answers 500 and logs it.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The service's state: one SQLite connection, opened serialized so any handler thread may use
// it. Values always travel as bound parameters, never pasted into the SQL text.
class Db {
public:
    Db() = default;
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool open(const QString& path, QString* error);

    // Runs a script of statements without parameters (table definitions).
    void exec(const QString& sql);
    // Runs one statement with positional parameters ("?"); returns its rows, column name ->
    // value (integers as qlonglong, reals as double, text as QString, blobs as QByteArray).
    QList<QVariantMap> query(const QString& sql, const QVariantList& params = {});
    // The same rows one at a time, as values in the columns' order (a long result is never held
    // whole); `names`, when given, gets the columns' names first.
    void each(const QString& sql, const QVariantList& params,
              const std::function<void(const QVariantList& row)>& take,
              QStringList* names = nullptr);
    // The first row, or an empty map when there is none.
    QVariantMap one(const QString& sql, const QVariantList& params = {});
    // Runs one statement; returns the number of rows it changed.
    int run(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertId() const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace standin
