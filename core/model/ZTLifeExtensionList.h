/*
 * Declares the Life tab's list of web extensions, read under the reply envelope.
 */
#pragma once

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTLifeExtensionItem.h"

// The Life tab's web extensions.
class ZTLifeExtensionList : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTLifeExtensionList)
    platform::ModelList<ZTLifeExtensionItem> items;
};
