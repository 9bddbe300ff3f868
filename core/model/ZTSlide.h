#pragma once

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTSlideItem.h"

// The Home tab's banner slides, in display order.
class ZTSlide : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTSlide)
    platform::ModelList<ZTSlideItem> items;
};
