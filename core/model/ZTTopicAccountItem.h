#pragma once

#include "core/model/ZTTopicAuthor.h"

// The author of a feed topic.
class ZTTopicAccountItem : public ZTTopicAuthor {
    PLATFORM_JSON_MODEL(ZTTopicAccountItem)
    QString iD;  // the like's target account
};
