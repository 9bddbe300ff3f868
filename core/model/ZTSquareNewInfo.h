#pragma once

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTSquareNewInfoItem.h"

// The reply of "GetNewInfo": the new messages, in the server's order.
class ZTSquareNewInfo : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTSquareNewInfo)
    platform::ModelList<ZTSquareNewInfoItem> items;
};
