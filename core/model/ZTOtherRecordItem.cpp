/*
 * Reads an education record. The five record fields are required, while "Status" and "Msg" are
 * optional because only the add operation's reply carries them.
 */
#include "core/model/ZTOtherRecordItem.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTOtherRecordItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("iD", &M::iD),
                         required("gradeName", &M::gradeName),
                         required("schoolName", &M::schoolName),
                         required("startTime", &M::startTime),
                         required("endTime", &M::endTime),
                         optional("status", &M::status),
                         optional("msg", &M::msg),
                     })
