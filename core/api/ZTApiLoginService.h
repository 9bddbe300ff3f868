#pragma once

#include <memory>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTBaseResponseModel.h"

// Sign-in and sign-out. Both start on first subscription, complete, are cancellable, wrap their
// failures ("网络访问异常") and fail on a reply that does not parse. A non-zero status is an
// ordinary value: the screens pass it through the response check.
class ZTApiLoginService : public ZTBaseApiService {
public:
    // POST Login: "Identity", "PasswordX" (the MD5 text the caller hands over) and "Type" (0 by
    // phone number, 1 by student number).
    static platform::Signal<std::shared_ptr<ZTAccount>> apiLoginSignalWithIdentity(
        const QString& identity, const QString& password, int type);
    // POST Logout, without fields.
    static platform::Signal<std::shared_ptr<ZTBaseResponseModel>> apiLogoutSignal();
};
