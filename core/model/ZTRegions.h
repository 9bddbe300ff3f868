#pragma once

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTProvince.h"

// The region tree: the reply of "Regions" and the content of the region file. Every level is
// required, so a tree with a gap does not parse at all rather than showing half a picker.
class ZTRegions : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTRegions)
    platform::ModelList<ZTProvince> items;
};
