#pragma once

#include <memory>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTBaseResponseModel.h"

// The server steps of password recovery (and the SMS-code check of sign-up). They complete, are
// cancellable, and deliver a body that does not parse as an absent value.
class ZTApiForgetPasswordService : public ZTBaseApiService {
public:
    // POST SendCode: "PhoneNumber" and "Type" "1" (a recovery code). Started at once: the request
    // goes out on this call, subscribed or not. Failures passed on.
    static platform::Signal<std::shared_ptr<ZTBaseResponseModel>> apiRegisterCodeSignalWithPhone(
        const QString& phone);
    // POST ValidateCode: "PhoneNumber" and "Code" (the SMS code). Started at once; failures
    // passed on.
    static platform::Signal<std::shared_ptr<ZTBaseResponseModel>> apiValidIdentityPhoneNumber(
        const QString& phone, const QString& identity);
    // POST ForgetPassword: "PhoneNumber", "Code" and "NewPasswordX" (the MD5 text the caller hands
    // over). Started on first subscription; failures wrapped ("网络访问异常").
    static platform::Signal<std::shared_ptr<ZTBaseResponseModel>> apiValidIdentityPhoneNumber(
        const QString& phone, const QString& identity, const QString& newPassword);
};
