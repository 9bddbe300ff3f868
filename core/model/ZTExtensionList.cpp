#include "core/model/ZTExtensionList.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTExtensionList::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("items", &ZTExtensionList::items),
                                        });
    return s;
}
