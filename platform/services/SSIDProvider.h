#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

#include "platform/services/SharedService.h"

namespace platform {

// What the phone's captive-network query answers: the WiFi network the machine is joined to.
class SSIDProvider : public SharedService<SSIDProvider> {
public:
    virtual ~SSIDProvider() = default;

    // "SSID" and, when known, "BSSID" of the current WiFi network; empty when not on WiFi.
    // Asked anew on every call: the network can change at any time.
    virtual QVariantMap currentNetworkInfo() = 0;

    // NetworkManager's view through `nmcliProgram` when it exists and names an active network,
    // else the configuration setting "wifi/ssid" when not empty, else no network.
    static std::unique_ptr<SSIDProvider> makeLocal(const QString& nmcliProgram = "nmcli");
};

}  // namespace platform
