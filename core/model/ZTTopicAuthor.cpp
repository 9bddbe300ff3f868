/*
 * Parses the author fields shared by the feed and the detail; all seven are required, and each
 * subclass adds its own id key on top of this schema.
 */
#include "core/model/ZTTopicAuthor.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTTopicAuthor, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("avatarUrl", &M::avatarUrl),
                         required("nickname", &M::nickname),
                         required("gender", &M::gender),
                         required("schoolName", &M::schoolName),
                         required("departmentName", &M::departmentName),
                         required("professionName", &M::professionName),
                         required("grade", &M::grade),
                     })
