#include "core/model/ZTProvince.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTProvince::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("iD", &ZTProvince::iD),
                                            required("name", &ZTProvince::name),
                                            required("parentID", &ZTProvince::parentID),
                                            required("items", &ZTProvince::items),
                                        });
    return s;
}
