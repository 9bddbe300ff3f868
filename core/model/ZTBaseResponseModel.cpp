#include "core/model/ZTBaseResponseModel.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTBaseResponseModel::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(platform::JsonModel::jsonSchema(),
                                        ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                                        {
                                            optional("msg", &ZTBaseResponseModel::msg),
                                            required("status", &ZTBaseResponseModel::status),
                                        });
    return s;
}
