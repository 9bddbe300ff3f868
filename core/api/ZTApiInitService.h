#pragma once

#include <memory>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTContext.h"
#include "core/model/ZTVersion.h"

// The two operations every run begins with: where the API lives and which versions the service
// accepts ("Version"), and the session ("Init"). Offline (-1009) both hand over the cached
// record instead, and then never complete.
class ZTApiInitService : public ZTBaseApiService {
public:
    // GET http://<api/host>/api/Version?Version=<version>. Started on first subscription, not
    // cancellable, failures passed on (with the plain reply serializer), a parse failure is an
    // error.
    static platform::Signal<std::shared_ptr<ZTVersion>> apiVersionSignalWithVersion(double version);
    // POST Init, with "JPustID" when the push client has a registration id. Started on first
    // subscription, not cancellable, failures passed on, a parse failure is an error.
    static platform::Signal<std::shared_ptr<ZTContext>> apiInitSignal();

    // The version request's address, from the configuration key "api/host".
    static QString versionURL();
    // Opens the connection "Init" will take while "Version" is on its way: "Init" goes out at
    // once after the version reply, at most once and so on a connection of its own, to the base
    // address that reply names, as a rule on the version request's host. Where the reply names
    // another host, "Init" opens its own connection as it would have.
    static void prepareInitConnection();
};
