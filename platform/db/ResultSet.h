#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The rows of one query, read completely while the query ran on the database queue, so a result
// can be kept and walked after the job returns. Each row maps column names to values: integers
// come back as qlonglong, reals as double, text as QString, blobs as QByteArray and SQL NULL as
// a null QVariant. Rows are kept as value lists; a caller that walks them with the cursor reads
// values by column without a map being made for each row.
//
// A failed query gives a result with ok() false, no rows and the database's message; a query
// that simply matched nothing gives ok() true and no rows.
class ResultSet {
public:
    ResultSet() = default;
    static ResultSet failure(QString message);
    ResultSet(QStringList columns, QList<QVariantList> rows);

    bool ok() const { return ok_; }
    QString errorMessage() const { return error_; }

    QStringList columnNames() const { return columns_; }
    // Every row as a map of column names to values (made on each call).
    QList<QVariantMap> rows() const;
    qsizetype size() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }

    // Cursor over the rows: next() moves to the first row on its first call, and answers false
    // once the rows are used up. The accessors below read the current row.
    bool next();
    QVariantMap row() const;
    QVariant value(const QString& column) const;
    // The current row's value of the column at `index` (0 = the first selected), no name look-up.
    QVariant value(int index) const;
    bool isNull(const QString& column) const;
    QString string(const QString& column) const;
    int intValue(const QString& column) const;
    qint64 longLongValue(const QString& column) const;
    double doubleValue(const QString& column) const;
    QByteArray data(const QString& column) const;
    QByteArray data(int index) const;

private:
    bool ok_ = true;
    QString error_;
    QStringList columns_;
    QList<QVariantList> rows_;
    qsizetype cursor_ = -1;
};

}  // namespace platform
