/*
 * Parses a province from JSON on top of the base model's keys; all four fields, the city list
 * included, are required.
 */
#include "core/model/ZTProvince.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTProvince, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("iD", &M::iD),
                         required("name", &M::name),
                         required("parentID", &M::parentID),
                         required("items", &M::items),
                     })
