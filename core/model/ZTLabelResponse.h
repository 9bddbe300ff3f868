#pragma once

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTLableItem.h"

// The reply of "HotLabel" and of "Label" read with GET.
class ZTLabelResponse : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTLabelResponse)
    platform::ModelList<ZTLableItem> items;
};
