#pragma once

#include "platform/json/JsonModel.h"

// Base of the list-item models and of the replies without an envelope: no fields, only the
// service's key rule.
class ZTBaseDefaultKeynameModel : public platform::JsonModel {
    PLATFORM_JSON_MODEL(ZTBaseDefaultKeynameModel)
};
