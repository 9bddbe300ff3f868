/*
 * Reads one Life tab web extension; its icon address, title and page address are all required.
 */
#include "core/model/ZTLifeExtensionItem.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTLifeExtensionItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("imagePath", &M::imagePath),
                         required("name", &M::name),
                         required("url", &M::url),
                     })
