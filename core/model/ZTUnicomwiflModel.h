#pragma once

#include "platform/json/JsonModel.h"

// The carrier portal account tied to a SIM card, the reply of "GetUnicomWIFI". It has no
// "Status"/"Msg" envelope, and its keys are its property names.
class ZTUnicomwiflModel : public platform::JsonModel {
    PLATFORM_JSON_MODEL(ZTUnicomwiflModel)
    QString UserName;
    QString PasswordX;  // the portal password itself, handed to the sign-in unchanged
};
