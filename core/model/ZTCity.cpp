#include "core/model/ZTCity.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTCity::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("iD", &ZTCity::iD),
                                            required("name", &ZTCity::name),
                                            required("parentID", &ZTCity::parentID),
                                            required("items", &ZTCity::items),
                                        });
    return s;
}
