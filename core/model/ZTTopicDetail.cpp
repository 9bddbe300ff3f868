#include "core/model/ZTTopicDetail.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTTopicDetail::jsonSchema() {
    using namespace platform::json;
    using M = ZTTopicDetail;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("topicID", &M::topicID),
                                            optional("content", &M::content),
                                            required("time", &M::time),
                                            required("isLike", &M::isLike),
                                            required("isComment", &M::isComment),
                                            required("imagePath", &M::imagePath),
                                        });
    return s;
}
