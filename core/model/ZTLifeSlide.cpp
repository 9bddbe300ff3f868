#include "core/model/ZTLifeSlide.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTLifeSlide::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("items", &ZTLifeSlide::items),
                                        });
    return s;
}
