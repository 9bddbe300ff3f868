#include "core/model/ZTLabelResponse.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTLabelResponse::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("items", &ZTLabelResponse::items),
                                        });
    return s;
}
