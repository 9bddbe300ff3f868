#pragma once

#include <optional>

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTTopicItem.h"

// One page of the feed: the reply of "GetTopicList", and what the reply cache keeps per page.
class ZTTopicList : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTTopicList)
    qint64 pageIndex = 0;  // the page's own number; the cache key of the page
    qint64 newInfoNumber = 0;
    std::optional<platform::ModelList<ZTTopicItem>> topicItems;  // absent: a page without topics
};
