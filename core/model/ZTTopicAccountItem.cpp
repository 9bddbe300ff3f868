/*
 * Adds the required account id "iD" to the topic author's schema.
 */
#include "core/model/ZTTopicAccountItem.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTTopicAccountItem, ZTTopicAuthor::jsonSchema(), {required("iD", &M::iD)})
