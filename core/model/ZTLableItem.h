#pragma once

#include <memory>

#include "core/model/ZTBaseDefaultKeynameModel.h"

// A personal label: its text and the colour of its border and text.
class ZTLableItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTLableItem)
    QString iD;
    QString name;
    qint64 colorR = 0;  // 0 to 255
    qint64 colorG = 0;
    qint64 colorB = 0;

    // A label the user typed: no id yet ("") and colour 0, 0, 0 until the server's list
    // replaces it.
    static std::shared_ptr<ZTLableItem> labelItemWithName(const QString& name);
};
