/*
 * Wraps one SQLite connection: open sets it up, each prepares a statement, binds QVariant
 * parameters by position and hands every result row to a callback. query, one and run are built on
 * each: query turns rows into column-name maps, one keeps the first of them, and run returns the
 * changed-row count. Each failure of prepare, bind or step throws DbError with SQLite's message
 * and the statement text.
 */
#include "standin/Db.h"

#include <sqlite3.h>

namespace standin {

namespace {

// Finalizes the statement on every way out of each, including when fail throws; finalizing a null
// statement does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The message is SQLite's error followed by the SQL with its whitespace collapsed, e.g. "no such
// table: x (in: SELECT * FROM x)".
[[noreturn]] void fail(sqlite3* db, const QString& sql) {
    throw DbError(QStringLiteral("%1 (in: %2)")
                      .arg(QString::fromUtf8(sqlite3_errmsg(db)), sql.simplified())
                      .toStdString());
}

// Parameter i binds to placeholder i + 1 because SQLite counts from 1. Booleans are stored as 0 or
// 1. SQLITE_TRANSIENT makes SQLite copy the bytes, since b and t end with their block.
void bind(sqlite3* db, sqlite3_stmt* stmt, const QString& sql, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        int rc;
        switch (v.typeId()) {
            case QMetaType::UnknownType:
            case QMetaType::Nullptr:
                rc = sqlite3_bind_null(stmt, i + 1);
                break;
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Every other type, QString included, is bound as UTF-8 text; a null value of such a
            // type becomes SQL NULL, not empty text.
            default: {
                if (v.isNull()) {
                    rc = sqlite3_bind_null(stmt, i + 1);
                    break;
                }
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK) fail(db, sql);
    }
}

// Follows the storage class of the value in the current row, so one column may give different
// types from row to row; SQL NULL gives an invalid QVariant.
QVariant column(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(stmt, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, i);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                              sqlite3_column_bytes(stmt, i));
        default:
            return QVariant();
    }
}

}  // namespace

Db::~Db() {
    if (db_) sqlite3_close_v2(db_);
}

bool Db::open(const QString& path, QString* error) {
    const int rc = sqlite3_open_v2(
        path.toUtf8().constData(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle that carries the message, and that handle must
        // still be closed; without a handle only the result code can be described.
        if (error) *error = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    // A call that meets a locked database retries for up to 2 s before it fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // Test data, not records: a commit need not wait for the disk (a write-ahead log without a
    // sync per commit still survives the service being killed, only not the machine losing
    // power). Syncing every commit made each writing operation, and seeding, as slow as the
    // disk under load.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    return true;
}

void Db::exec(const QString& sql) {
    char* message = nullptr;
    // Runs every statement of sql in order; the message is allocated by SQLite and freed here.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        throw DbError(text.toStdString());
    }
}

void Db::each(const QString& sql, const QVariantList& params,
              const std::function<void(const QVariantList& row)>& take, QStringList* names) {
    Statement s;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &s.stmt, nullptr) != SQLITE_OK)
        fail(db_, sql);
    bind(db_, s.stmt, sql, params);
    // The names are filled before the first step, so query's callback can already use them.
    const int n = sqlite3_column_count(s.stmt);
    if (names) {
        names->clear();
        for (int i = 0; i < n; ++i)
            names->append(QString::fromUtf8(sqlite3_column_name(s.stmt, i)));
    }
    // One row buffer is reused for every step, so take must copy what it keeps.
    QVariantList row(n);
    for (;;) {
        const int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) fail(db_, sql);
        for (int i = 0; i < n; ++i) row[i] = column(s.stmt, i);
        take(row);
    }
}

QList<QVariantMap> Db::query(const QString& sql, const QVariantList& params) {
    QList<QVariantMap> rows;
    QStringList names;
    each(
        sql, params,
        [&](const QVariantList& values) {
            QVariantMap row;
            for (qsizetype i = 0; i < values.size(); ++i) row.insert(names[i], values[i]);
            rows.append(row);
        },
        &names);
    return rows;
}

QVariantMap Db::one(const QString& sql, const QVariantList& params) {
    const QList<QVariantMap> rows = query(sql, params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

int Db::run(const QString& sql, const QVariantList& params) {
    // sqlite3_changes reports the last completed INSERT, UPDATE or DELETE on this connection, so
    // after a plain SELECT it repeats the count of an earlier write.
    query(sql, params);
    return sqlite3_changes(db_);
}

qint64 Db::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

}  // namespace standin
