/*
 * Reads a city with its areas. "Items" is required, so a city without areas still needs an empty
 * list.
 */
#include "core/model/ZTCity.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTCity, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("iD", &M::iD),
                         required("name", &M::name),
                         required("parentID", &M::parentID),
                         required("items", &M::items),
                     })
