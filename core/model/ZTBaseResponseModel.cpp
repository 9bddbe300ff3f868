/*
 * Reads the reply envelope under the service's key rule. "Status" must be present; "Msg" may be
 * absent and then stays null.
 */
#include "core/model/ZTBaseResponseModel.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTBaseResponseModel, platform::JsonModel::jsonSchema(),
                     ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                     {
                         optional("msg", &M::msg),
                         required("status", &M::status),
                     })
