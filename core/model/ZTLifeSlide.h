#pragma once

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTLifeSlideItem.h"

// The Life tab's banner slides, in display order.
class ZTLifeSlide : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTLifeSlide)
    platform::ModelList<ZTLifeSlideItem> items;
};
