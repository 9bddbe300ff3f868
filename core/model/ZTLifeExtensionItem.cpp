#include "core/model/ZTLifeExtensionItem.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTLifeExtensionItem::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("imagePath", &ZTLifeExtensionItem::imagePath),
                                            required("name", &ZTLifeExtensionItem::name),
                                            required("url", &ZTLifeExtensionItem::url),
                                        });
    return s;
}
