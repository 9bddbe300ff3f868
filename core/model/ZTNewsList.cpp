/*
 * Reads the news list: no envelope, only a required "Items" list.
 */
#include "core/model/ZTNewsList.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTNewsList, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("items", &M::items),
                     })
