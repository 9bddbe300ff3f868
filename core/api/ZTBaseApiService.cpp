/*
 * Sends every service request. url() joins the version record's base address with the operation
 * name. defaultManager() makes a fresh client per request, with the JSON serializer and the
 * session header. send() picks the HTTP verb, and multipart form for a POST with files, from the
 * request. Failures become either the user-facing network error or a refusal read from the reply's
 * envelope.
 */
#include "core/api/ZTBaseApiService.h"

#include "core/Constant.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTVersion.h"

using platform::Error;
using platform::HTTPSessionManager;

QString ZTBaseApiService::url(const QString& operation) {
    auto version = Constant::globalVersion();
    // With no version record the base is empty, so "Personal" becomes "/Personal".
    const QString base = version ? version->baseAddress : QString();
    return QStringLiteral("%1/%2").arg(base, operation);
}

HTTPSessionManager ZTBaseApiService::defaultManager() {
    HTTPSessionManager manager;
    manager.setResponseSerializer(ZTHTTPResponseSerializer::serializer());
    const QString sid = Constant::sessionID();
    // Only a null id skips the header; in this call the value comes first and the field name
    // second.
    if (!sid.isNull()) manager.setValueForHTTPHeaderField(sid, QStringLiteral("SID"));
    return manager;
}

void ZTBaseApiService::printFailedReplyBody(const Error& error) {
    // A failure that kept no body converts to an empty byte array, so an empty line is logged.
    const QByteArray body = error.userInfo.value(platform::kFailingResponseDataKey).toByteArray();
    platform::log(QString::fromUtf8(body));
}

Error ZTBaseApiService::networkError(const Error& error) {
    printFailedReplyBody(error);
    // The original error is kept under "OrignalValue", so the real cause can still be read after
    // the message is replaced; the code is always 1.
    return Error(QStringLiteral("网络访问异常"), 1,
                 {{QStringLiteral("OrignalValue"), QVariant::fromValue(error)}});
}

std::optional<Error> ZTBaseApiService::refusalIn(const QJsonObject& object) {
    const auto envelope = platform::fromJsonObject<ZTBaseResponseModel>(object);
    // A failure without its message says nothing the parse error does not.
    if (!envelope || envelope->status == 0 || envelope->msg.isEmpty()) return std::nullopt;
    return ZTResponseSignal::check(envelope.get());
}

Error ZTBaseApiService::unreadablePhotoError() {
    return Error(QStringLiteral("无法读取照片"), kUnreadablePhotoCode);
}

std::shared_ptr<platform::DataTask> ZTBaseApiService::send(const ZTOperationRequest& request,
                                                           const QObject* owner,
                                                           platform::DataTask::Success success,
                                                           platform::DataTask::Failure failure) {
    // bindToOwner works on the two callbacks before they are handed on, so it must run before they
    // are moved into the plain send.
    platform::DataTask::bindToOwner(owner, success, failure);
    return send(request, std::move(success), std::move(failure));
}

std::shared_ptr<platform::DataTask> ZTBaseApiService::send(const ZTOperationRequest& request,
                                                           platform::DataTask::Success success,
                                                           platform::DataTask::Failure failure) {
    HTTPSessionManager manager = defaultManager();
    // A request's own serializer replaces the JSON one that defaultManager() has just set.
    if (request.serializer) manager.setResponseSerializer(request.serializer);
    const QString address = request.absolute ? request.name : url(request.name);
    switch (request.method) {
        case ZTHTTPMethod::GET:
            return manager.GET(address, request.parameters, std::move(success), std::move(failure));
        case ZTHTTPMethod::PUT:
            return manager.PUT(address, request.parameters, std::move(success), std::move(failure));
        case ZTHTTPMethod::POST:
            // Only a POST sends file parts; files on a GET or PUT request are not sent.
            if (!request.files.isEmpty()) {
                return manager.POST(address, request.parameters, request.files, std::move(success),
                                    std::move(failure));
            }
            return manager.POST(address, request.parameters, std::move(success),
                                std::move(failure));
    }
    // Reached only for a method value outside the three cases above, which sends nothing and
    // returns no task.
    return nullptr;
}
