#include "core/api/ZTResponseSignal.h"

#include "core/model/ZTOtherRecordItem.h"

std::optional<platform::Error> ZTResponseSignal::check(const ZTBaseResponseModel* model) {
    // A reply that could not be read at all is a failure the user is told about, never a success.
    if (!model) return platform::Error(ZTResponseSignal::unreadableReplyText(), 0);
    if (model->status == 0) return std::nullopt;
    if (!model->msg.isNull() && model->msg.isEmpty()) return std::nullopt;
    return platform::Error(model->msg, 0);
}

std::optional<platform::Error> ZTResponseSignal::check(const ZTOtherRecordItem* model) {
    if (!model) return platform::Error(ZTResponseSignal::unreadableReplyText(), 0);
    if (model->status.value_or(0) == 0) return std::nullopt;
    if (!model->msg.isNull() && model->msg.isEmpty()) return std::nullopt;
    return platform::Error(model->msg, 0);
}
