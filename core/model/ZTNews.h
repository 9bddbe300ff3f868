#pragma once

#include "platform/json/JsonModel.h"

// One campus news row.
class ZTNews : public platform::JsonModel {
    PLATFORM_JSON_MODEL(ZTNews)
    QString iD;  // the news id
    QString title;
    QString from;  // the source shown in the row
    QString time;  // publication time as the server writes it
    QString url;   // the article's web page
};
