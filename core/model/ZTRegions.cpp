/*
 * Parses the region tree: the reply envelope's keys plus a required list of provinces.
 */
#include "core/model/ZTRegions.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTRegions, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("items", &M::items),
                     })
