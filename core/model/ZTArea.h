#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// An area of the region tree; its id is what the hometown and location updates send.
class ZTArea : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTArea)
    QString iD;
    QString name;
    QString parentID;  // the city's id
};
