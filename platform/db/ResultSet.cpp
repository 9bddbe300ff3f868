/*
 * Holds one query's columns and value lists, and reads them either all at once as maps or one row
 * at a time through a cursor that starts before the first row. Every typed accessor goes through
 * value(). value() answers a null QVariant when the cursor is not on a row or the column is
 * unknown. Each typed accessor then gives its type's conversion of that null.
 */
#include "platform/db/ResultSet.h"

namespace platform {

ResultSet ResultSet::failure(QString message) {
    ResultSet r;
    r.ok_ = false;
    r.error_ = std::move(message);
    return r;
}

ResultSet::ResultSet(QStringList columns, QList<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

namespace {

// Pairs names and values only up to the shorter of the two lists; a later column with the same
// name overwrites an earlier one.
QVariantMap toMap(const QStringList& columns, const QVariantList& values) {
    QVariantMap map;
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i)
        map.insert(columns.at(i), values.at(i));
    return map;
}

// Text gives its UTF-8 bytes and NULL an empty array; any other type goes through QVariant's own
// byte conversion.
QByteArray toData(const QVariant& v) {
    if (v.isNull()) return QByteArray();
    if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
    return v.toByteArray();
}

}  // namespace

QList<QVariantMap> ResultSet::rows() const {
    QList<QVariantMap> maps;
    maps.reserve(rows_.size());
    for (const QVariantList& values : rows_) maps << toMap(columns_, values);
    return maps;
}

// The cursor stops at rows_.size(), so extra calls keep answering false. With no rows the first
// call moves -1 to 0 and answers false; with two rows it answers true, true, then false.
bool ResultSet::next() {
    if (cursor_ < rows_.size()) ++cursor_;
    return cursor_ < rows_.size();
}

QVariantMap ResultSet::row() const {
    if (cursor_ < 0 || cursor_ >= rows_.size()) return {};
    return toMap(columns_, rows_.at(cursor_));
}

QVariant ResultSet::value(int index) const {
    if (cursor_ < 0 || cursor_ >= rows_.size()) return {};
    return rows_.at(cursor_).value(index);
}

// An unknown name gives index -1, which value(int) answers with a null QVariant.
QVariant ResultSet::value(const QString& column) const {
    // A map keeps the last of two equal names; so does this look-up.
    return value(int(columns_.lastIndexOf(column)));
}

bool ResultSet::isNull(const QString& column) const {
    return value(column).isNull();
}

// A blob is decoded as UTF-8 here rather than through QVariant's conversion.
QString ResultSet::string(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

int ResultSet::intValue(const QString& column) const {
    return value(column).toInt();
}

qint64 ResultSet::longLongValue(const QString& column) const {
    return value(column).toLongLong();
}

double ResultSet::doubleValue(const QString& column) const {
    return value(column).toDouble();
}

QByteArray ResultSet::data(const QString& column) const {
    return toData(value(column));
}

QByteArray ResultSet::data(int index) const {
    return toData(value(index));
}

}  // namespace platform
