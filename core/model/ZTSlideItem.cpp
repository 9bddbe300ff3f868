/*
 * Parses one slide from a bare JSON model rather than the envelope, with keys passed through
 * ZTKeyMapper's mapper; both fields are required.
 */
#include "core/model/ZTSlideItem.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTSlideItem, platform::JsonModel::jsonSchema(),
                     ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                     {
                         required("imagePath", &M::imagePath),
                         required("url", &M::url),
                     })
