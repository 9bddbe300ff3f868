/*
 * Parses the envelope's keys and the new account, required under "item".
 */
#include "core/model/ZTSignupResponse.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTSignupResponse, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("item", &M::item),
                     })
