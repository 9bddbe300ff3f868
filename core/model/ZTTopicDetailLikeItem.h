#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// One liker of a topic. The detail screen makes the user's own entry when the user likes.
class ZTTopicDetailLikeItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTTopicDetailLikeItem)
    QString iD;  // the liker's account id
    QString avatarUrl;
};
