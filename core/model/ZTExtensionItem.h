#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// A web extension of the Home tab: a menu entry that opens a web page.
class ZTExtensionItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTExtensionItem)
    QString imagePath;  // the entry's icon address
    QString name;       // its title
    QString url;        // the page it opens
};
