/*
 * Parses a detail's topic part: every key is required except the text, which may be absent from
 * the reply and then leaves content empty.
 */
#include "core/model/ZTTopicDetail.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTTopicDetail, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("topicID", &M::topicID),
                         optional("content", &M::content),
                         required("time", &M::time),
                         required("isLike", &M::isLike),
                         required("isComment", &M::isComment),
                         required("imagePath", &M::imagePath),
                     })
