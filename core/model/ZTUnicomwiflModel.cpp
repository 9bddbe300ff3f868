#include "core/model/ZTUnicomwiflModel.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTUnicomwiflModel::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(platform::JsonModel::jsonSchema(),
                                        platform::KeyMapper::identity(),
                                        {
                                            required("UserName", &ZTUnicomwiflModel::UserName),
                                            required("PasswordX", &ZTUnicomwiflModel::PasswordX),
                                        });
    return s;
}
