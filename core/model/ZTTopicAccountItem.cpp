#include "core/model/ZTTopicAccountItem.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTTopicAccountItem::jsonSchema() {
    using namespace platform::json;
    using M = ZTTopicAccountItem;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("iD", &M::iD),
                                            required("avatarUrl", &M::avatarUrl),
                                            required("nickname", &M::nickname),
                                            required("gender", &M::gender),
                                            required("schoolName", &M::schoolName),
                                            required("departmentName", &M::departmentName),
                                            required("professionName", &M::professionName),
                                            required("grade", &M::grade),
                                        });
    return s;
}
