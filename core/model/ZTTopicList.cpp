/*
 * Parses one feed page: the page number and new-message count are required, while the topic list
 * may be absent from the reply.
 */
#include "core/model/ZTTopicList.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTTopicList, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("pageIndex", &M::pageIndex),
                         required("newInfoNumber", &M::newInfoNumber),
                         optional("topicItems", &M::topicItems),
                     })
