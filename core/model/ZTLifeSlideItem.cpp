/*
 * Reads one banner slide. It derives from the bare JSON model, so it declares the service's key
 * rule itself.
 */
#include "core/model/ZTLifeSlideItem.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTLifeSlideItem, platform::JsonModel::jsonSchema(),
                     ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                     {
                         required("imagePath", &M::imagePath),
                         required("url", &M::url),
                     })
