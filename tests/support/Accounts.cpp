/*
 * Copies the current global account, or makes a default one when none is set, then appends
 * "-other" to its account id and installs the copy as the global account.
 */
#include "tests/support/Accounts.h"

#include "core/Constant.h"
#include "core/model/ZTAccount.h"

namespace zt::test {

std::shared_ptr<ZTAccount> anotherStudentSignedIn() {
    const auto now = Constant::globalAccount();
    // The copy leaves the previous account object untouched for anyone still holding it.
    auto other = now ? std::make_shared<ZTAccount>(*now) : std::make_shared<ZTAccount>();
    other->accountID += QStringLiteral("-other");
    Constant::setGlobalAccount(other);
    return other;
}

}  // namespace zt::test
