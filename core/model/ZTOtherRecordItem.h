#pragma once

#include <optional>

#include "core/model/ZTBaseDefaultKeynameModel.h"

// An education record other than university (high, middle or primary school): an item of the
// profile, the argument of both "OtherRecord" operations and the reply of adding one, which
// is why it carries an optional envelope of its own.
class ZTOtherRecordItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTOtherRecordItem)
    QString iD;  // sent as "id" when the record is changed
    QString gradeName;
    QString schoolName;  // sent as "schoolName"
    QString startTime;
    QString endTime;
    std::optional<qint64> status;  // reply status of the add operation, 0 success
    QString msg;                   // reply message of the add operation
};
