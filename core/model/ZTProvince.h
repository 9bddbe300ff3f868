#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"
#include "core/model/ZTCity.h"

// A province of the region tree with its cities, in the server's order.
class ZTProvince : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTProvince)
    QString iD;
    QString name;
    QString parentID;
    platform::ModelList<ZTCity> items;
};
