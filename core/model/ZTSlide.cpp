/*
 * Parses the banner reply: the envelope's keys and a required list of slides.
 */
#include "core/model/ZTSlide.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTSlide, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("items", &M::items),
                     })
