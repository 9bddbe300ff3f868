#pragma once

#include "platform/json/JsonModel.h"

// The version record of the "Version" reply (no envelope: "Status" and "Msg" are not read).
class ZTVersion : public platform::JsonModel {
    PLATFORM_JSON_MODEL(ZTVersion)
    QString baseAddress;  // base address of every other API operation
    double lastVersion = 0;
    double minVersion = 0;
    QString updateAddress;  // optional; kept in the cache, read by nothing else
};
