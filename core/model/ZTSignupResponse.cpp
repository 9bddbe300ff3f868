#include "core/model/ZTSignupResponse.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTSignupResponse::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("item", &ZTSignupResponse::item),
                                        });
    return s;
}
