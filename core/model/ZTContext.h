#pragma once

#include <memory>

#include "core/model/ZTAccount.h"
#include "platform/json/JsonModel.h"

// The session context of the "Init" reply: the session id, whether it is signed in, the
// signed-in account and the addresses the screens open. It carries its own "Status" and "Msg".
class ZTContext : public platform::JsonModel {
    PLATFORM_JSON_MODEL(ZTContext)
    QString sessionID;
    bool logon = false;
    std::shared_ptr<ZTAccount> account;  // optional: absent when missing or unreadable
    QString schoolSSID;
    QString unicomSSID;
    QString aboutAddress;
    QString agreementAddress;
    QString schoolWIFIGuideAddress;
    QString unicomWIFIGuideAddress;
    qint64 status = 0;
    QString msg;  // optional
};
