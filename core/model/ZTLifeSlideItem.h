#pragma once

#include "platform/json/JsonModel.h"

// One banner slide of the Life tab (the same shape as the Home tab's).
class ZTLifeSlideItem : public platform::JsonModel {
    PLATFORM_JSON_MODEL(ZTLifeSlideItem)
    QString imagePath;  // the slide image's address
    QString url;        // the web page a tap opens
};
