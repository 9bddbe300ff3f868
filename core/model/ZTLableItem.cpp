#include "core/model/ZTLableItem.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTLableItem::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("iD", &ZTLableItem::iD),
                                            required("name", &ZTLableItem::name),
                                            required("colorR", &ZTLableItem::colorR),
                                            required("colorG", &ZTLableItem::colorG),
                                            required("colorB", &ZTLableItem::colorB),
                                        });
    return s;
}

std::shared_ptr<ZTLableItem> ZTLableItem::labelItemWithName(const QString& name) {
    auto item = std::make_shared<ZTLableItem>();
    item->iD = QStringLiteral("");
    item->name = name;
    return item;
}
