#pragma once

#include <QVariantMap>

#include "core/api/ZTBaseApiService.h"

// The shape the Home and Life content operations share: a GET with query fields, started on
// first subscription, not cancellable, failures wrapped.
inline ZTOperationRequest ztContentGet(const char* name, const QVariantMap& query) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::GET;
    request.name = QString::fromLatin1(name);
    request.parameters = query;
    return request;
}

constexpr ZTOperationTerms ztContentTerms(bool completes, ZTOperationTerms::Parse parse) {
    return {
        .completes = completes, .failures = ZTOperationTerms::Failures::Wrapped, .parse = parse};
}
