#include "core/model/ZTBaseDefaultKeynameModel.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTBaseDefaultKeynameModel::jsonSchema() {
    static const platform::JsonSchema s(platform::JsonModel::jsonSchema(),
                                        ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                                        {});
    return s;
}
