#include "platform/db/Database.h"

#include <sqlite3.h>

#include <limits>

namespace platform {
namespace {

// Leaves a cached statement ready for its next use on every way out of a call.
struct Reset {
    sqlite3_stmt* stmt = nullptr;
    ~Reset() {
        if (!stmt) return;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

constexpr std::size_t kMaxCachedStatements = 64;

QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
            return QVariant(QByteArray(bytes, sqlite3_column_bytes(stmt, i)));
        }
        default:
            return QVariant();
    }
}

// Binds one argument; answers an SQLite result code, or SQLITE_MISMATCH for a type that has
// no column form.
int bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(stmt, i);
    switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // A null data pointer would bind NULL; an empty blob is still a blob.
            if (bytes.isEmpty()) return sqlite3_bind_zeroblob(stmt, i, 0);
            return sqlite3_bind_blob64(stmt, i, bytes.constData(), sqlite3_uint64(bytes.size()),
                                       SQLITE_TRANSIENT);
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(stmt, i, v.toLongLong());
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong u = v.toULongLong();
            // SQLite integers are signed 64-bit; a larger value keeps its magnitude as a real.
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                return sqlite3_bind_double(stmt, i, double(u));
            return sqlite3_bind_int64(stmt, i, qint64(u));
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(stmt, i, v.toDouble());
        case QMetaType::QString:
        default: {
            if (v.typeId() != QMetaType::QString && !v.canConvert<QString>())
                return SQLITE_MISMATCH;
            const QByteArray utf8 = v.toString().toUtf8();
            // Empty text must stay text, not turn into NULL through a null pointer.
            return sqlite3_bind_text64(stmt, i, utf8.isEmpty() ? "" : utf8.constData(),
                                       sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
}

}  // namespace

void Database::setError(int code, const QString& message) {
    lastCode_ = code;
    lastError_ = message;
}

void Database::setErrorFromHandle(int code) {
    setError(code,
             db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("database is not open"));
}

void Database::clearError() {
    lastCode_ = 0;
    lastError_.clear();
}

void Database::finalizeStatements() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
}

sqlite3_stmt* Database::prepared(const QString& sql, const QVariantList& args) {
    sqlite3_stmt* stmt = nullptr;
    if (auto it = statements_.find(sql); it != statements_.end()) {
        stmt = it->second;
    } else {
        const QByteArray utf8 = sql.toUtf8();
        const int code =
            sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        if (code != SQLITE_OK) {
            setErrorFromHandle(code);
            return nullptr;
        }
        if (!stmt) {  // only white space or comments
            setError(SQLITE_MISUSE, QStringLiteral("no statement to run"));
            return nullptr;
        }
        if (statements_.size() >= kMaxCachedStatements) finalizeStatements();
        statements_.emplace(sql, stmt);
    }
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != args.size()) {
        setError(SQLITE_RANGE, QStringLiteral("statement takes %1 arguments, %2 given")
                                   .arg(expected)
                                   .arg(args.size()));
        return nullptr;
    }
    for (int i = 0; i < args.size(); ++i) {
        const int code = bindValue(stmt, i + 1, args.at(i));
        if (code != SQLITE_OK) {
            setError(code, code == SQLITE_MISMATCH
                               ? QStringLiteral("argument %1 has a type that cannot be stored (%2)")
                                     .arg(i + 1)
                                     .arg(QString::fromLatin1(args.at(i).typeName()))
                               : QString::fromUtf8(sqlite3_errmsg(db_)));
            sqlite3_clear_bindings(stmt);
            return nullptr;
        }
    }
    return stmt;
}

bool Database::executeUpdate(const QString& sql, const QVariantList& args) {
    if (!db_) {
        setErrorFromHandle(SQLITE_MISUSE);
        return false;
    }
    Reset s{prepared(sql, args)};
    if (!s.stmt) return false;
    // A statement that yields rows is run to its end; its rows are of no use here.
    int code = SQLITE_OK;
    do {
        code = sqlite3_step(s.stmt);
    } while (code == SQLITE_ROW);
    if (code != SQLITE_DONE) {
        setErrorFromHandle(code);
        return false;
    }
    clearError();
    return true;
}

bool Database::execRaw(const QString& sql) {
    if (!db_) {
        setErrorFromHandle(SQLITE_MISUSE);
        return false;
    }
    char* err = nullptr;
    const int code = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (code != SQLITE_OK) {
        setError(code, err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(code)));
        sqlite3_free(err);
        return false;
    }
    clearError();
    return true;
}

bool Database::executeStatements(const QString& sql) {
    return execRaw(sql);
}

ResultSet Database::executeQuery(const QString& sql, const QVariantList& args) {
    if (!db_) {
        setErrorFromHandle(SQLITE_MISUSE);
        return ResultSet::failure(lastError_);
    }
    Reset s{prepared(sql, args)};
    if (!s.stmt) return ResultSet::failure(lastError_);
    // The first step comes before the columns are read: a kept statement is prepared again there
    // when the schema changed, and "*" may then stand for other columns.
    int code = sqlite3_step(s.stmt);
    const int n = sqlite3_column_count(s.stmt);
    QStringList columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i) columns << QString::fromUtf8(sqlite3_column_name(s.stmt, i));
    // Rows as plain value lists: a map per row is made only for a caller who asks for one.
    QList<QVariantList> rows;
    for (; code == SQLITE_ROW; code = sqlite3_step(s.stmt)) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << columnValue(s.stmt, i);
        rows << std::move(row);
    }
    if (code != SQLITE_DONE) {
        // Rows read before a failure are not a trustworthy answer: report the failure alone.
        setErrorFromHandle(code);
        return ResultSet::failure(lastError_);
    }
    clearError();
    return ResultSet(std::move(columns), std::move(rows));
}

int Database::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

bool Database::isLockCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Database::tableExists(const QString& name) {
    ResultSet r = executeQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = "
                       "lower(?)"),
        {name});
    return r.ok() && !r.isEmpty();
}

bool Database::inTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

}  // namespace platform
