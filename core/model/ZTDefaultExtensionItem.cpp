/*
 * Adds nothing to the JSON: the icon and the screen class name are skipped.
 */
#include "core/model/ZTDefaultExtensionItem.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTDefaultExtensionItem, ZTExtensionItem::jsonSchema(),
                     {ignored("icon"), ignored("referenceClassName")})
