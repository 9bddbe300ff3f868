/*
 * Reads the session context of the "Init" reply.
 */
#include "core/model/ZTContext.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

// The context does not derive from the envelope model, so it declares the key rule and its own
// "Status" and "Msg"; status is read into a 64-bit field. Only the account and the message may be
// missing. The session id, the sign-in flag, the SSIDs and the addresses are required.
PLATFORM_JSON_SCHEMA(ZTContext, platform::JsonModel::jsonSchema(),
                     ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                     {
                         required("sessionID", &M::sessionID),
                         required("logon", &M::logon),
                         optional("account", &M::account),
                         required("schoolSSID", &M::schoolSSID),
                         required("unicomSSID", &M::unicomSSID),
                         required("aboutAddress", &M::aboutAddress),
                         required("agreementAddress", &M::agreementAddress),
                         required("schoolWIFIGuideAddress", &M::schoolWIFIGuideAddress),
                         required("unicomWIFIGuideAddress", &M::unicomWIFIGuideAddress),
                         required("status", &M::status),
                         optional("msg", &M::msg),
                     })
