/*
 * Reads a personal label, whose id, name and colour parts are all required, and makes labels the
 * user typed.
 */
#include "core/model/ZTLableItem.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTLableItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("iD", &M::iD),
                         required("name", &M::name),
                         required("colorR", &M::colorR),
                         required("colorG", &M::colorG),
                         required("colorB", &M::colorB),
                     })

std::shared_ptr<ZTLableItem> ZTLableItem::labelItemWithName(const QString& name) {
    auto item = std::make_shared<ZTLableItem>();
    // The empty text, not null, marks the label as unknown to the server; the colours keep their 0
    // defaults.
    item->iD = QStringLiteral("");
    item->name = name;
    return item;
}
