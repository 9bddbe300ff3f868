/*
 * Adds the author's id under "accountID" to the shared author schema.
 */
#include "core/model/ZTTopicDetailAccount.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTTopicDetailAccount, ZTTopicAuthor::jsonSchema(),
                     {required("accountID", &M::accountID)})
