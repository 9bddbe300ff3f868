/*
 * Reads the Home tab's extension list: the reply envelope plus a required "Items".
 */
#include "core/model/ZTExtensionList.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTExtensionList, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("items", &M::items),
                     })
