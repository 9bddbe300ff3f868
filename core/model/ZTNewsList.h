#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"
#include "core/model/ZTNews.h"

// The campus news, in display order. No envelope: the reply's status is never looked at.
class ZTNewsList : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTNewsList)
    platform::ModelList<ZTNews> items;
};
