#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace standin {

class Db;

// The accounts of the service. A row is a column -> value map of table "accounts":
// account_id, phone, student_no, id_card, password_hash, nickname, gender, school, department,
// profession, grade, avatar_url, requires_payment, created_at.
namespace accounts {

// The seeded sample accounts (see standin/README.md). Passwords travel as the lower-case hex
// MD5 of the typed password.
inline constexpr const char* kSamplePhone = "13800000001";
inline constexpr const char* kSampleStudentNo = "2015010001";
inline constexpr const char* kSamplePassword = "123456";
inline constexpr const char* kPayingPhone = "13800000002";

QVariantMap byPhone(Db& db, const QString& phone);  // empty when unknown
QVariantMap byId(Db& db, const QString& accountId);
QVariantMap byStudentNo(Db& db, const QString& studentNo);

// Adds an account from column values (see above) and the password as sent by the application
// (its MD5 text); returns the account id (the given "account_id", else a new one).
QString create(Db& db, QVariantMap fields, const QString& passwordMd5);
void setPassword(Db& db, const QString& accountId, const QString& passwordMd5);
bool passwordMatches(const QVariantMap& row, const QString& passwordMd5);

// The account as the API writes it ("AccountID", "MobilePhone", ... with "Status" 0 and an
// empty "Msg", so it reads as a reply of its own too).
QJsonObject toJson(const QVariantMap& row);

}  // namespace accounts
}  // namespace standin
