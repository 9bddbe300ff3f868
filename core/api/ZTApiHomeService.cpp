/*
 * Fetches the home screen's slides, its first ten news items and its first ten web extensions as
 * content operations, with ztContentGet building each request and ztContentTerms its terms.
 */
#include "core/api/ZTApiHomeService.h"

#include "core/api/ZTContentOperation.h"

using Terms = ZTOperationTerms;

platform::Signal<std::shared_ptr<ZTSlide>> ZTApiHomeService::apiSlideSignal() {
    return operation<ZTSlide>(ztContentGet("Slide", {{"Type", "0"}}),
                              ztContentTerms(true, Terms::Parse::Error));
}

platform::Signal<std::shared_ptr<ZTNewsList>> ZTApiHomeService::apiNewList() {
    return operation<ZTNewsList>(ztContentGet("GetNewsList", {{"pageSize", "10"}}),
                                 ztContentTerms(false, Terms::Parse::Error));
}

platform::Signal<std::shared_ptr<ZTExtensionList>> ZTApiHomeService::apiWebExtension() {
    // Differs from the slide request only in its name, its parameters and its parse mode, Logged
    // rather than Error.
    return operation<ZTExtensionList>(ztContentGet("WebExtension", {{"pageSize", "10"}}),
                                      ztContentTerms(true, Terms::Parse::Logged));
}
