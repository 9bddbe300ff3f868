#pragma once

#include <memory>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTLifeExtensionList.h"
#include "core/model/ZTLifeSlide.h"

// The content of the Life tab: its banner slides and web extensions. GETs that start on first
// subscription, complete, are not cancellable and wrap their failures ("网络访问异常").
class ZTApiLifeService : public ZTBaseApiService {
public:
    // GET Slide?Type=1. A body that does not parse is an error.
    static platform::Signal<std::shared_ptr<ZTLifeSlide>> apiSlideSignal();
    // GET WebExtension?Type=1. A body that does not parse is logged and delivered as an absent
    // value.
    static platform::Signal<std::shared_ptr<ZTLifeExtensionList>> apiWebExtension();
};
