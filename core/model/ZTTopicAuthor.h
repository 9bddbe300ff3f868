#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// Who wrote a topic, as the feed and the topic's detail both send it: everything but the
// account's id, whose key differs between the two.
class ZTTopicAuthor : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTTopicAuthor)
    QString avatarUrl;  // used as sent, whatever size the avatar is shown at
    QString nickname;
    quint64 gender = 0;  // 0 undisclosed, 1 male, 2 female
    QString schoolName;
    QString departmentName;
    QString professionName;
    QString grade;
};
