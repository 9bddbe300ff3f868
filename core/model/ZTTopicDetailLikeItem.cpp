/*
 * Parses one liker: the account id and avatar address, both required, on top of the base model's
 * keys.
 */
#include "core/model/ZTTopicDetailLikeItem.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTTopicDetailLikeItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("iD", &M::iD),
                         required("avatarUrl", &M::avatarUrl),
                     })
