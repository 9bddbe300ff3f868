/*
 * Reads the banner slides: the envelope plus a required "Items" list.
 */
#include "core/model/ZTLifeSlide.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTLifeSlide, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("items", &M::items),
                     })
