#include "core/model/ZTLifeExtensionList.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTLifeExtensionList::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseResponseModel::jsonSchema(),
                                        {
                                            required("items", &ZTLifeExtensionList::items),
                                        });
    return s;
}
