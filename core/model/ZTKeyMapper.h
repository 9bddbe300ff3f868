#pragma once

#include "platform/json/KeyMapper.h"

// The key rule of the service's replies: a JSON key is the property name with its first letter
// upper-cased ("Status" <-> `status`, "ID" <-> `iD`). Declared by every reply model but the
// carrier WiFi account, whose keys are its property names.
class ZTKeyMapper {
public:
    static platform::KeyMapper mapperFromFirstUCharUpperCaseToLowerCase() {
        return platform::KeyMapper::firstLetterUpperCased();
    }
};
