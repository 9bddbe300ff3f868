#pragma once

#include "core/model/ZTTopicAuthor.h"

// The author part of a topic's detail.
class ZTTopicDetailAccount : public ZTTopicAuthor {
    PLATFORM_JSON_MODEL(ZTTopicDetailAccount)
    QString accountID;
};
