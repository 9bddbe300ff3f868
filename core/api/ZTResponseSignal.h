#pragma once

#include <memory>

#include "core/model/ZTBaseResponseModel.h"
#include "core/ui/ZTHub.h"
#include "platform/reactive/Signal.h"

class ZTOtherRecordItem;

// The response check screens chain after an operation: a non-zero status with a message (or
// without any) becomes an error whose domain is the message; a zero status, or a non-zero one
// with the empty message, passes as the value.
struct ZTResponseSignal {
    template <typename M>
    static platform::Signal<std::shared_ptr<M>> responseModelSignal(
        const std::shared_ptr<M>& model) {
        if (auto e = check(model.get())) return platform::Signal<std::shared_ptr<M>>::error(*e);
        return platform::Signal<std::shared_ptr<M>>::value(model);
    }
    // The error the check makes of a model, or none when it passes. An absent model (a reply that
    // did not parse) fails with unreadableReplyText().
    static std::optional<platform::Error> check(const ZTBaseResponseModel* model);
    // An added education record carries an optional envelope: an absent "Status" counts as 0.
    static std::optional<platform::Error> check(const ZTOtherRecordItem* model);
    static QString unreadableReplyText() { return platform::kUnreadableDataText; }
    // The check as the step after a screen's request: the reply first closes the progress of
    // `owner` (ZTHub), whatever it holds. The owner is compared there, never reached.
    static auto afterProgressOf(const QObject* owner) {
        return [owner](const auto& model) {
            ZTHub::dismiss(owner);
            return responseModelSignal(model);
        };
    }
};
