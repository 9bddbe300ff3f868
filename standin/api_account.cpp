// Accounts: the tables behind sign-up, sign-in and the profile, and the sample accounts.

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

#include "standin/Accounts.h"
#include "standin/Db.h"
#include "standin/Registry.h"

namespace standin {

namespace {

// Each byte comes from its own bounded call to the system generator, shown as hex: randomHex(8)
// gives 16 digits and randomHex(16) gives 32.
QString randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw) c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// The MD5 text the application sends is as good as the password itself, so only a salted
// hash of it is kept.
QString hashWithSalt(const QString& salt, const QString& passwordMd5) {
    // SHA-256 over the salt text followed by the MD5 text, rendered as 64 hex digits.
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + passwordMd5).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

// The password in the form the application sends it, MD5 of the UTF-8 text as 32 hex digits; the
// seed hashes the sample password this way.
QString md5Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

}  // namespace

// Phone is UNIQUE, so one phone maps to at most one account, while student_no carries no such
// constraint.
STANDIN_AREA(account) {
    r.schema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS accounts ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " account_id TEXT NOT NULL UNIQUE,"
                       " phone TEXT UNIQUE,"
                       " student_no TEXT,"
                       " id_card TEXT,"
                       " password_hash TEXT,"
                       " nickname TEXT,"
                       " gender INTEGER NOT NULL DEFAULT 0,"
                       " school TEXT,"
                       " department TEXT,"
                       " profession TEXT,"
                       " grade TEXT,"
                       " avatar_url TEXT,"
                       " requires_payment INTEGER NOT NULL DEFAULT 0,"
                       " created_at INTEGER NOT NULL);"
                       "CREATE TABLE IF NOT EXISTS sms_codes ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " phone TEXT NOT NULL,"
                       " code TEXT NOT NULL,"
                       " type INTEGER NOT NULL DEFAULT 0,"
                       " created_at INTEGER NOT NULL,"
                       " used INTEGER NOT NULL DEFAULT 0);"));

    // Each sample is inserted only when no account holds its phone, so seeding an existing
    // database again adds nothing.
    r.seed([](Server&, Db& db) {
        // Fields both samples share; each copy adds its own id, phone, student number, identity
        // card, nickname and gender.
        const QVariantMap common{{"school", QStringLiteral("示例大学")},
                                 {"department", QStringLiteral("计算机学院")},
                                 {"profession", QStringLiteral("软件工程")},
                                 {"grade", QStringLiteral("2015")}};
        if (accounts::byPhone(db, accounts::kSamplePhone).isEmpty()) {
            QVariantMap a = common;
            a.insert({{"account_id", "10001"},
                      {"phone", accounts::kSamplePhone},
                      {"student_no", accounts::kSampleStudentNo},
                      {"id_card", "110101199501010011"},
                      {"nickname", QStringLiteral("小明")},
                      {"gender", 1}});
            accounts::create(db, a, md5Hex(accounts::kSamplePassword));
        }
        // The second sample differs from the first by requires_payment set to 1.
        if (accounts::byPhone(db, accounts::kPayingPhone).isEmpty()) {
            QVariantMap a = common;
            a.insert({{"account_id", "10002"},
                      {"phone", accounts::kPayingPhone},
                      {"student_no", "2015010002"},
                      {"id_card", "110101199502020022"},
                      {"nickname", QStringLiteral("小红")},
                      {"gender", 2},
                      {"requires_payment", 1}});
            accounts::create(db, a, md5Hex(accounts::kSamplePassword));
        }
    });
}

namespace accounts {

QVariantMap byPhone(Db& db, const QString& phone) {
    return db.one(QStringLiteral("SELECT * FROM accounts WHERE phone = ?"), {phone});
}

QVariantMap byId(Db& db, const QString& accountId) {
    return db.one(QStringLiteral("SELECT * FROM accounts WHERE account_id = ?"), {accountId});
}

QVariantMap byStudentNo(Db& db, const QString& studentNo) {
    return db.one(QStringLiteral("SELECT * FROM accounts WHERE student_no = ?"), {studentNo});
}

// Builds the INSERT from the known columns present in fields, silently dropping any other key,
// with created_at set from the clock; the password is then hashed in a second statement, and the
// id used is returned.
QString create(Db& db, QVariantMap fields, const QString& passwordMd5) {
    static const QStringList columns{"account_id", "phone",  "student_no", "id_card",
                                     "nickname",   "gender", "school",     "department",
                                     "profession", "grade",  "avatar_url", "requires_payment"};
    // A missing or empty account_id is replaced by 16 random hex digits.
    if (fields.value("account_id").toString().isEmpty()) fields.insert("account_id", randomHex(8));
    QStringList names{"created_at"};
    QVariantList values{QDateTime::currentSecsSinceEpoch()};
    // Only keys present in fields become columns, so an absent one takes its schema default, such
    // as gender 0 or a NULL avatar_url.
    for (const QString& c : columns) {
        if (!fields.contains(c)) continue;
        names << c;
        values << fields.value(c);
    }
    QStringList marks;
    // One placeholder per column: with created_at, account_id and phone, names has three entries
    // and the text reads "VALUES (?, ?, ?)".
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    db.run(QStringLiteral("INSERT INTO accounts (%1) VALUES (%2)")
               .arg(names.join(", "), marks.join(", ")),
           values);
    const QString id = fields.value("account_id").toString();
    // The password is written by an UPDATE keyed on account_id, so it only lands once the row
    // above exists.
    setPassword(db, id, passwordMd5);
    return id;
}

void setPassword(Db& db, const QString& accountId, const QString& passwordMd5) {
    // A fresh 16-byte salt on every call, so storing the same password twice gives different text.
    const QString salt = randomHex(16);
    // Stored as the 32-digit salt, a '$', then the 64-digit hash.
    db.run(QStringLiteral("UPDATE accounts SET password_hash = ? WHERE account_id = ?"),
           {salt + '$' + hashWithSalt(salt, passwordMd5), accountId});
}

bool passwordMatches(const QVariantMap& row, const QString& passwordMd5) {
    const QString stored = row.value("password_hash").toString();
    // cut is -1 when there is no '$' and 0 when the salt is empty, which includes a NULL
    // password_hash read as an empty string; such rows never match.
    const qsizetype cut = stored.indexOf('$');
    if (cut <= 0) return false;
    // The stored salt is hashed again with the offered MD5 and compared with the text after '$'.
    return hashWithSalt(stored.left(cut), passwordMd5) == stored.mid(cut + 1);
}

// Columns absent from the row come out as empty strings or 0; Status and Msg are fixed at 0 and
// empty.
QJsonObject toJson(const QVariantMap& row) {
    return QJsonObject{{"AccountID", row.value("account_id").toString()},
                       {"MobilePhone", row.value("phone").toString()},
                       {"Nickname", row.value("nickname").toString()},
                       {"Gender", row.value("gender").toInt()},
                       {"SchoolName", row.value("school").toString()},
                       {"DepartmentName", row.value("department").toString()},
                       {"ProfessionName", row.value("profession").toString()},
                       {"Grade", row.value("grade").toString()},
                       {"AvatarUrl", row.value("avatar_url").toString()},
                       {"RequirePayment", row.value("requires_payment").toInt() != 0 ? 1 : 0},
                       {"Status", 0},
                       {"Msg", QString()}};
}

}  // namespace accounts
}  // namespace standin
