#include "core/model/ZTTopicDetailLikeItem.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTTopicDetailLikeItem::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(
        ZTBaseDefaultKeynameModel::jsonSchema(),
        {
            required("iD", &ZTTopicDetailLikeItem::iD),
            required("avatarUrl", &ZTTopicDetailLikeItem::avatarUrl),
        });
    return s;
}
