#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QObject;

class ZTBaseResponseModel;

namespace account {

// The requests the change screens build themselves: a form POST of the operation with a new
// client of ZTBaseApiService::defaultManager(). A 2xx body is read as the envelope without
// checking the reading (null when it is none); a transport failure or an HTTP status outside
// 200-299 calls onFailure. Neither runs once `owner` is gone, so they may capture it freely.
void postForm(const QObject* owner, const QString& operation, const QVariantMap& fields,
              std::function<void(const std::shared_ptr<ZTBaseResponseModel>&)> onReply,
              std::function<void()> onFailure);

}  // namespace account
