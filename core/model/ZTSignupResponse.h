#pragma once

#include <memory>

#include "core/model/ZTAccount.h"
#include "core/model/ZTBaseResponseModel.h"

// The reply of "Register": the envelope and the new account.
class ZTSignupResponse : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTSignupResponse)
    std::shared_ptr<ZTAccount> item;
};
