/*
 * Maps the account reply onto `ZTAccount` on top of the envelope schema. The avatar address and
 * the payment flag are kept in private fields behind accessors.
 */
#include "core/model/ZTAccount.h"

#include "platform/json/JsonSchema.h"

// The envelope's fields come from the base schema. `avatarImage` is skipped because only the
// profile screen sets it. `requirePayment` arrives as a number and is read as a bool.
// `avatarUrl()` turns a null address into the empty text.
PLATFORM_JSON_SCHEMA(ZTAccount, ZTBaseResponseModel::jsonSchema(),
                     {
                         optional("professionName", &M::professionName),
                         optional("accountID", &M::accountID),
                         optional("avatarUrl", &M::avatarUrl_),
                         ignored("avatarImage"),
                         optional("departmentName", &M::departmentName),
                         optional("schoolName", &M::schoolName),
                         optional("grade", &M::grade),
                         optional("gender", &M::gender),
                         optional("mobilePhone", &M::mobilePhone),
                         optional("nickname", &M::nickname),
                         optional("msg", &M::msg),
                         optional("requirePayment", &M::requirePayment_, numberAsBool),
                     })

QString ZTAccount::avatarUrl() const {
    // Avatar addresses are used as they come, whatever size the image is shown at.
    return avatarUrl_.isEmpty() ? QStringLiteral("") : avatarUrl_;
}
