/*
 * Builds the account screens' form POSTs and ties their replies to a screen. formRequest makes the
 * request signal, sent at once and parsed without a check; postForm subscribes one owner to it,
 * and runStep adds the HUD and toast handling of a sign-up step. A dynamic property on the owner
 * marks a request as on its way: markOnItsWay sets it and clears it when the same signal delivers
 * a reply or a failure, and onItsWay lets a screen's buttons check it before sending again.
 * runStep calls markOnItsWay before it subscribes its own handlers.
 */
#include "account/AccountRequest.h"

#include "core/api/ZTBaseApiService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/ui/ZTHub.h"

namespace account {

void postForm(const QObject* owner, const QString& operation, const QVariantMap& fields,
              std::function<void(const std::shared_ptr<ZTBaseResponseModel>&)> onReply,
              std::function<void()> onFailure) {
    // The error itself is dropped, because onFailure takes no arguments: callers learn only that
    // the request failed.
    formRequest(operation, fields)
        .subscribe(owner, std::move(onReply),
                   [onFailure = std::move(onFailure)](const platform::Error&) { onFailure(); });
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>> formRequest(const QString& operation,
                                                                   const QVariantMap& fields) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = operation;
    request.parameters = fields;
    ZTOperationTerms terms;
    // AtOnce sends the request without waiting for a subscriber, so replies reach whoever has
    // subscribed by then.
    terms.start = ZTOperationTerms::Start::AtOnce;
    // Unchecked lets a 2xx body that is no envelope come through as a null reply instead of a
    // failure.
    terms.parse = ZTOperationTerms::Parse::Unchecked;
    return ZTBaseApiService::operation<ZTBaseResponseModel>(request, terms);
}

bool refused(const std::shared_ptr<ZTBaseResponseModel>& reply) {
    // A null reply is not a refusal: only a present envelope with a status other than 0, for
    // example 1, returns true.
    return reply && reply->status != 0;
}

namespace {
// The property of a screen whose step's request is on its way.
constexpr char kOnItsWayProperty[] = "account_step_on_its_way";
}  // namespace

void markOnItsWay(QObject* owner,
                  const platform::Signal<std::shared_ptr<ZTBaseResponseModel>>& request) {
    owner->setProperty(kOnItsWayProperty, true);
    // Both outcomes clear the mark, so a failed request leaves the screen's buttons usable again.
    const auto arrived = [owner] { endOnItsWay(owner); };
    request.subscribe(
        owner, [arrived](const std::shared_ptr<ZTBaseResponseModel>&) { arrived(); },
        [arrived](const platform::Error&) { arrived(); });
}

bool onItsWay(const QObject* owner) {
    return owner->property(kOnItsWayProperty).toBool();
}

void endOnItsWay(QObject* owner) {
    // Setting an invalid QVariant removes the dynamic property, so onItsWay reads false again.
    owner->setProperty(kOnItsWayProperty, QVariant());
}

void runStep(QObject* owner, const platform::Signal<std::shared_ptr<ZTBaseResponseModel>>& request,
             std::function<void()> onAccepted) {
    markOnItsWay(owner, request);
    request.subscribe(
        owner,
        [owner,
         onAccepted = std::move(onAccepted)](const std::shared_ptr<ZTBaseResponseModel>& reply) {
            ZTHub::dismiss(owner);
            // The HUD is closed first, so each of the three outcomes below ends the progress
            // display before it shows anything.
            if (!reply) {
                ZTHub::toast(ZTResponseSignal::unreadableReplyText());
                return;
            }
            if (reply->status != 0) {
                ZTHub::toast(reply->msg);
                return;
            }
            // Reached only for a parsed envelope with status 0.
            onAccepted();
        },
        [owner](const platform::Error& error) {
            ZTHub::dismiss(owner);
            ZTHub::toast(error.localizedDescription());
        });
}

}  // namespace account
