/*
 * Parses one university record on top of the base model's keys; all eight fields are required, and
 * the key strings are spelled exactly as the properties, profressionName and degress included.
 */
#include "core/model/ZTUniversityRecordItem.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTUniversityRecordItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("iD", &M::iD),
                         required("schoolName", &M::schoolName),
                         required("departmentName", &M::departmentName),
                         required("profressionName", &M::profressionName),
                         required("startTime", &M::startTime),
                         required("endTime", &M::endTime),
                         required("degress", &M::degress),
                         required("status", &M::status),
                     })
