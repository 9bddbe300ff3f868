#include "core/model/ZTRegions.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTRegions::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("items", &ZTRegions::items),
                                        });
    return s;
}
