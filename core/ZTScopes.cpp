#include "core/ZTScopes.h"

#include <memory>

namespace ZTScopes {
namespace {

struct Scope {
    std::unique_ptr<QObject> owner;
    QString key;  // the account's id; empty for the session
};

Scope& accountScope() {
    static Scope scope;
    return scope;
}

Scope& sessionScope() {
    static Scope scope;
    return scope;
}

const QObject* current(Scope& scope, const char* name) {
    if (!scope.owner) {
        scope.owner = std::make_unique<QObject>();
        scope.owner->setObjectName(QString::fromLatin1(name));
    }
    return scope.owner.get();
}

// Deleted at once: a reply that comes after, even in the same turn of the event loop, finds its
// owner gone. (A subscription's callback may end its own scope: the call it runs in keeps what it
// needs.)
void end(Scope& scope) {
    scope.owner.reset();
}

}  // namespace

const QObject* account() {
    return current(accountScope(), "account scope");
}

const QObject* session() {
    return current(sessionScope(), "session scope");
}

void keepForSession(QObject* part) {
    current(sessionScope(), "session scope");
    part->setParent(sessionScope().owner.get());
}

void accountSet(const QString& accountId) {
    Scope& scope = accountScope();
    if (scope.owner && !accountId.isNull() && accountId == scope.key) return;
    end(scope);
    scope.key = accountId;
}

void sessionForgotten() {
    end(sessionScope());
}

}  // namespace ZTScopes
