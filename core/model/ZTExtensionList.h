#pragma once

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTExtensionItem.h"

// The Home tab's web extensions. The Life tab reads its cached list back as this type too: both
// lists have the same shape.
class ZTExtensionList : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTExtensionList)
    platform::ModelList<ZTExtensionItem> items;
};
