/*
 * Reads a label list reply: the envelope plus a required "Items" list.
 */
#include "core/model/ZTLabelResponse.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTLabelResponse, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("items", &M::items),
                     })
