#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// A web extension of the Life tab: a menu entry that opens a web page.
class ZTLifeExtensionItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTLifeExtensionItem)
    QString imagePath;  // the entry's icon address
    QString name;       // its title
    QString url;        // the page it opens
};
