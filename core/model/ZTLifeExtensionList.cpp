/*
 * Reads the Life tab's extension list: the envelope plus a required "Items" list.
 */
#include "core/model/ZTLifeExtensionList.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTLifeExtensionList, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("items", &M::items),
                     })
