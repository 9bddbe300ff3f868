#pragma once

#include "platform/json/JsonModel.h"

// One banner slide of the Home tab.
class ZTSlideItem : public platform::JsonModel {
    PLATFORM_JSON_MODEL(ZTSlideItem)
    QString imagePath;  // the slide image's address
    QString url;        // the web page a tap opens
};
