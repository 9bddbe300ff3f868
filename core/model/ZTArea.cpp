#include "core/model/ZTArea.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTArea::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("iD", &ZTArea::iD),
                                            required("name", &ZTArea::name),
                                            required("parentID", &ZTArea::parentID),
                                        });
    return s;
}
