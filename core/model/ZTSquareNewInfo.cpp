/*
 * Parses the new-messages reply: the envelope's keys plus a required list of message items.
 */
#include "core/model/ZTSquareNewInfo.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTSquareNewInfo, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("items", &M::items),
                     })
