#include "core/model/ZTAccount.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTAccount::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(
        ZTBaseResponseModel::jsonSchema(),
        {
            optional("professionName", &ZTAccount::professionName),
            optional("accountID", &ZTAccount::accountID),
            optional("avatarUrl", &ZTAccount::avatarUrl_),
            ignored("avatarImage"),
            optional("departmentName", &ZTAccount::departmentName),
            optional("schoolName", &ZTAccount::schoolName),
            optional("grade", &ZTAccount::grade),
            optional("gender", &ZTAccount::gender),
            optional("mobilePhone", &ZTAccount::mobilePhone),
            optional("nickname", &ZTAccount::nickname),
            optional("msg", &ZTAccount::msg),
            optional("requirePayment", &ZTAccount::requirePayment_, numberAsBool),
        });
    return s;
}

QString ZTAccount::avatarUrl() const {
    // Avatar addresses are used as they come, whatever size the image is shown at.
    return avatarUrl_.isEmpty() ? QStringLiteral("") : avatarUrl_;
}
