#include "core/model/ZTSquareNewInfo.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTSquareNewInfo::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("items", &ZTSquareNewInfo::items),
                                        });
    return s;
}
