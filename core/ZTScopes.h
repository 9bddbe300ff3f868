#pragma once

#include <QObject>
#include <QString>

// The owners of work that outlives the screen that started it. A reply bound to a scope (any
// owner-taking call: `signal.subscribe(ZTScopes::account(), ...)`) does nothing once its scope
// has ended, so it never acts on what came after:
//
// - the account scope lasts while one student is the signed-in account: it is made when an
//   account is set, kept while the account set is the same student's, and ended when another
//   student's (or none) is set. A sign-out leaves the account, and its scope, in place until the
//   next sign-in.
// - the session scope lasts until a sign-out (or the service) forgets the signed-in session; the
//   next one is made when asked for.
//
// Constant sets the account (Constant::setGlobalAccount) and the reply cache forgets sessions
// (ZTSQLitManager::forgetSignedInSession): they end the scopes; features only bind to them.
// Main thread only.
namespace ZTScopes {

const QObject* account();
const QObject* session();

// Makes `part` (what the session keeps while it lasts: the likes on their way) a child of the
// session scope, deleted as the scope ends. It finds it again with
// `session()->findChild<T*>(QString(), Qt::FindDirectChildrenOnly)`.
void keepForSession(QObject* part);

// For Constant: the account set now is `accountId`'s (null: none).
void accountSet(const QString& accountId);
// For the reply cache: the signed-in session has been forgotten.
void sessionForgotten();

}  // namespace ZTScopes
