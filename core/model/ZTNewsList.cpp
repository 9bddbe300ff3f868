#include "core/model/ZTNewsList.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTNewsList::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("items", &ZTNewsList::items),
                                        });
    return s;
}
