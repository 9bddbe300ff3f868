#include "core/model/ZTTopicList.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTTopicList::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("pageIndex", &ZTTopicList::pageIndex),
                                            required("newInfoNumber", &ZTTopicList::newInfoNumber),
                                            optional("topicItems", &ZTTopicList::topicItems),
                                        });
    return s;
}
