#pragma once

#include <QStringList>

#include "core/model/ZTBaseDefaultKeynameModel.h"

// The topic part of a topic's detail.
class ZTTopicDetail : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTTopicDetail)
    QString topicID;
    QString content;  // optional
    QString time;
    bool isLike = false;
    bool isComment = false;
    QStringList imagePath;
};
