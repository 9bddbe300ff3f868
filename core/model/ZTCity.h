#pragma once

#include "core/model/ZTArea.h"
#include "core/model/ZTBaseDefaultKeynameModel.h"

// A city of the region tree with its areas ("Items" is required, empty for a city without).
class ZTCity : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTCity)
    QString iD;
    QString name;
    QString parentID;  // the province's id
    platform::ModelList<ZTArea> items;
};
