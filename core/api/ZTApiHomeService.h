#pragma once

#include <memory>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTExtensionList.h"
#include "core/model/ZTNewsList.h"
#include "core/model/ZTSlide.h"

// The content of the Home tab: banner slides, web extensions and campus news. All are GETs that
// start on first subscription, are not cancellable and wrap their failures ("网络访问异常").
// None of them looks at the reply's status; the tab caches what they deliver.
class ZTApiHomeService : public ZTBaseApiService {
public:
    // GET Slide?Type=0. Completes; a body that does not parse is an error.
    static platform::Signal<std::shared_ptr<ZTSlide>> apiSlideSignal();
    // GET GetNewsList?pageSize=10. Never completes; a body that does not parse is an error.
    static platform::Signal<std::shared_ptr<ZTNewsList>> apiNewList();
    // GET WebExtension?pageSize=10. Completes; a body that does not parse is logged and
    // delivered as an absent value.
    static platform::Signal<std::shared_ptr<ZTExtensionList>> apiWebExtension();
};
