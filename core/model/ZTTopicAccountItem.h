#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// The author of a feed topic.
class ZTTopicAccountItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTTopicAccountItem)
    QString iD;  // the like's target account
    QString avatarUrl;
    QString nickname;
    quint64 gender = 0;  // 0 undisclosed, 1 male, 2 female
    QString schoolName;
    QString departmentName;
    QString professionName;
    QString grade;
};
