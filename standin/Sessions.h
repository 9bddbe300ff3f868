#pragma once

#include <QString>
#include <optional>

#include "standin/Registry.h"

namespace standin {

class Db;

// Sessions of the JSON API: an id the service hands out on Init, sent back as header "SID",
// holding the account once signed in.
namespace sessions {

std::optional<Session> find(Db& db, const QString& sid);
// A new session under a fresh random id.
Session create(Db& db);
// The session of that id, made when the service does not know it yet (control API).
Session ensure(Db& db, const QString& sid);
// Signs the session in to the account; an empty id signs it out.
void setAccount(Db& db, const QString& sid, const QString& accountId);
// Remembers the device's push registration id.
void setPushId(Db& db, const QString& sid, const QString& pushId);

}  // namespace sessions
}  // namespace standin
