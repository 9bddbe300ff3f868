#include "account/AccountRequest.h"

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTBaseResponseModel.h"

namespace account {

void postForm(const QObject* owner, const QString& operation, const QVariantMap& fields,
              std::function<void(const std::shared_ptr<ZTBaseResponseModel>&)> onReply,
              std::function<void()> onFailure) {
    ZTBaseApiService::defaultManager().POST(
        ZTBaseApiService::url(operation), fields, owner,
        [onReply = std::move(onReply)](const std::shared_ptr<platform::DataTask>&,
                                       const QByteArray& body) {
            onReply(platform::fromJson<ZTBaseResponseModel>(body));
        },
        [onFailure = std::move(onFailure)](const std::shared_ptr<platform::DataTask>&,
                                           const platform::Error&) { onFailure(); });
}

}  // namespace account
