#include "core/model/ZTOtherRecordItem.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTOtherRecordItem::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTBaseDefaultKeynameModel::jsonSchema(),
                                        {
                                            required("iD", &ZTOtherRecordItem::iD),
                                            required("gradeName", &ZTOtherRecordItem::gradeName),
                                            required("schoolName", &ZTOtherRecordItem::schoolName),
                                            required("startTime", &ZTOtherRecordItem::startTime),
                                            required("endTime", &ZTOtherRecordItem::endTime),
                                            optional("status", &ZTOtherRecordItem::status),
                                            optional("msg", &ZTOtherRecordItem::msg),
                                        });
    return s;
}
