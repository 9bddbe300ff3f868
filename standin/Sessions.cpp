/*
 * Keeps the JSON API's sessions in the sessions table, keyed by a random hex id, with an
 * account_id of NULL for a session that is not signed in. find looks a session up and stamps
 * last_seen as it goes. create stores a fresh id, while ensure stores a caller-given id when
 * absent and then reads it back through find. setAccount and setPushId each update one column in
 * place.
 */
#include "standin/Sessions.h"

#include <QDateTime>
#include <QRandomGenerator>

#include "standin/Db.h"

namespace standin {

STANDIN_AREA(sessions) {
    r.schema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS sessions ("
                       " sid TEXT PRIMARY KEY,"
                       " account_id TEXT,"
                       " push_id TEXT,"
                       " created_at INTEGER NOT NULL,"
                       " last_seen INTEGER NOT NULL)"));
}

namespace sessions {

namespace {
qint64 now() {
    return QDateTime::currentSecsSinceEpoch();
}

// Four 32-bit words from the system generator, 16 bytes in all, come out as 32 lowercase hex
// digits.
QString randomId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}
}  // namespace

std::optional<Session> find(Db& db, const QString& sid) {
    const QVariantMap row =
        db.one(QStringLiteral("SELECT sid, account_id FROM sessions WHERE sid = ?"), {sid});
    // An unknown id returns nothing and updates no row.
    if (row.isEmpty()) return std::nullopt;
    // Every successful lookup refreshes last_seen, so a read is also a write.
    db.run(QStringLiteral("UPDATE sessions SET last_seen = ? WHERE sid = ?"), {now(), sid});
    // A NULL account_id reads back as an empty string, which is how a signed-out session looks.
    return Session{row.value("sid").toString(), row.value("account_id").toString()};
}

Session create(Db& db) {
    const QString sid = randomId();
    db.run(QStringLiteral("INSERT INTO sessions (sid, created_at, last_seen) VALUES (?, ?, ?)"),
           {sid, now(), now()});
    return Session{sid, QString()};
}

Session ensure(Db& db, const QString& sid) {
    // OR IGNORE leaves an existing session's account and created_at untouched; only last_seen
    // moves, through the find below.
    db.run(QStringLiteral(
               "INSERT OR IGNORE INTO sessions (sid, created_at, last_seen) VALUES (?, ?, ?)"),
           {sid, now(), now()});
    // The insert above has just made sure the row exists, so the optional is dereferenced without
    // a check.
    return *find(db, sid);
}

void setAccount(Db& db, const QString& sid, const QString& accountId) {
    db.run(QStringLiteral("UPDATE sessions SET account_id = ? WHERE sid = ?"),
           {accountId.isEmpty() ? QVariant() : QVariant(accountId), sid});
}

void setPushId(Db& db, const QString& sid, const QString& pushId) {
    db.run(QStringLiteral("UPDATE sessions SET push_id = ? WHERE sid = ?"), {pushId, sid});
}

}  // namespace sessions
}  // namespace standin
