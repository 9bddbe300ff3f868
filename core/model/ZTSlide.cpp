#include "core/model/ZTSlide.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTSlide::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("items", &ZTSlide::items),
                                        });
    return s;
}
