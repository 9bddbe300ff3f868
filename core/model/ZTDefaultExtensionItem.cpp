#include "core/model/ZTDefaultExtensionItem.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTDefaultExtensionItem::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTExtensionItem::jsonSchema(),
                                        {ignored("icon"), ignored("referenceClassName")});
    return s;
}
