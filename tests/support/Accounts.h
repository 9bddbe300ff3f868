#pragma once

#include <memory>

class ZTAccount;

namespace zt::test {

// Stands in for a sign-out and another student's sign-in, as far as the account of the run goes:
// the global account becomes a copy of the one signed in now under another account id. Returns
// the new account.
std::shared_ptr<ZTAccount> anotherStudentSignedIn();

}  // namespace zt::test
