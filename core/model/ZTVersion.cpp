#include "core/model/ZTVersion.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTVersion::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(platform::JsonModel::jsonSchema(),
                                        ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                                        {
                                            required("baseAddress", &ZTVersion::baseAddress),
                                            required("lastVersion", &ZTVersion::lastVersion),
                                            required("minVersion", &ZTVersion::minVersion),
                                            optional("updateAddress", &ZTVersion::updateAddress),
                                        });
    return s;
}
