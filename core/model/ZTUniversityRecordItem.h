#pragma once

#include <QDateTime>

#include "core/model/ZTBaseDefaultKeynameModel.h"

// A university record of the profile. Parsed with the profile; no screen shows it.
class ZTUniversityRecordItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTUniversityRecordItem)
    QString iD;
    QString schoolName;
    QString departmentName;
    QString profressionName;
    QDateTime startTime;  // "yyyy-MM-ddTHH:mm:ss+hh:mm" text or seconds since 1970
    QDateTime endTime;
    qint64 degress = 0;
    qint64 status = 0;
};
