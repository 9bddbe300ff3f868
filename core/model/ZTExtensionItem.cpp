#include "core/model/ZTExtensionItem.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTExtensionItem::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("imagePath", &ZTExtensionItem::imagePath),
                                            required("name", &ZTExtensionItem::name),
                                            required("url", &ZTExtensionItem::url),
                                        });
    return s;
}
