#include "platform/db/ResultSet.h"

namespace platform {

ResultSet ResultSet::failure(QString message) {
    ResultSet r;
    r.ok_ = false;
    r.error_ = std::move(message);
    return r;
}

ResultSet::ResultSet(QStringList columns, QList<QVariantMap> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

bool ResultSet::next() {
    if (cursor_ < rows_.size()) ++cursor_;
    return cursor_ < rows_.size();
}

QVariantMap ResultSet::row() const {
    if (cursor_ < 0 || cursor_ >= rows_.size()) return {};
    return rows_.at(cursor_);
}

QVariant ResultSet::value(const QString& column) const {
    if (cursor_ < 0 || cursor_ >= rows_.size()) return {};
    return rows_.at(cursor_).value(column);
}

bool ResultSet::isNull(const QString& column) const {
    return value(column).isNull();
}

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
    const QVariant v = value(column);
    if (v.isNull()) return QByteArray();
    if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
    return v.toByteArray();
}

}  // namespace platform
