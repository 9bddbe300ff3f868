/*
 * Reads one Home tab web extension; its icon address, title and page address are all required.
 */
#include "core/model/ZTExtensionItem.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTExtensionItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("imagePath", &M::imagePath),
                         required("name", &M::name),
                         required("url", &M::url),
                     })
