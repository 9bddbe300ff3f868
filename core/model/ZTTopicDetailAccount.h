#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// The author part of a topic's detail.
class ZTTopicDetailAccount : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTTopicDetailAccount)
    QString accountID;
    QString avatarUrl;  // used as sent, whatever size the avatar is shown at
    QString nickname;
    quint64 gender = 0;
    QString schoolName;
    QString departmentName;
    QString professionName;
    QString grade;
};
