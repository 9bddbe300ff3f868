/*
 * Builds the Life tab's two content GETs from the shared request and terms helpers; the two differ
 * only in the path and in how a body that does not parse is handled.
 */
#include "core/api/ZTApiLifeService.h"

#include "core/api/ZTContentOperation.h"

using Terms = ZTOperationTerms;

platform::Signal<std::shared_ptr<ZTLifeSlide>> ZTApiLifeService::apiSlideSignal() {
    return operation<ZTLifeSlide>(ztContentGet("Slide", {{"Type", "1"}}),
                                  ztContentTerms(true, Terms::Parse::Error));
}

platform::Signal<std::shared_ptr<ZTLifeExtensionList>> ZTApiLifeService::apiWebExtension() {
    // Parse::Logged rather than Error: an unreadable extension list reaches the tab as an absent
    // value, not a failure.
    return operation<ZTLifeExtensionList>(ztContentGet("WebExtension", {{"Type", "1"}}),
                                          ztContentTerms(true, Terms::Parse::Logged));
}
