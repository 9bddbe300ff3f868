/*
 * Reads one area of the region tree; its id, name and parent id are all required.
 */
#include "core/model/ZTArea.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTArea, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("iD", &M::iD),
                         required("name", &M::name),
                         required("parentID", &M::parentID),
                     })
