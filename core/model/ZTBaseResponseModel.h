#pragma once

#include "platform/json/JsonModel.h"

// The envelope of most replies: "Status" (0 is success) and the server's optional "Msg".
class ZTBaseResponseModel : public platform::JsonModel {
    PLATFORM_JSON_MODEL(ZTBaseResponseModel)
    QString msg;  // optional: null when the reply has no "Msg"
    qint32 status = 0;
};
