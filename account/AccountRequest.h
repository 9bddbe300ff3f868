#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QObject;

class ZTBaseResponseModel;

namespace platform {
template <typename T>
class Signal;
}

namespace account {

// The requests the change screens build themselves: a form POST of the operation with a new
// client of ZTBaseApiService::defaultManager(). A 2xx body is read as the envelope without
// checking the reading (null when it is none); a transport failure or an HTTP status outside
// 200-299 calls onFailure. Neither runs once `owner` is gone, so they may capture it freely.
void postForm(const QObject* owner, const QString& operation, const QVariantMap& fields,
              std::function<void(const std::shared_ptr<ZTBaseResponseModel>&)> onReply,
              std::function<void()> onFailure);
// The same request as a signal, sent at once: the reply (the envelope or null) or the failure
// reaches every subscriber, so work that must go on after the screen has gone can take it with
// an owner of its own.
platform::Signal<std::shared_ptr<ZTBaseResponseModel>> formRequest(const QString& operation,
                                                                   const QVariantMap& fields);

// Whether the service refused a change with its reply: a non-zero status. A 2xx reply that is no
// envelope counts as accepted.
bool refused(const std::shared_ptr<ZTBaseResponseModel>& reply);

// A step's request on its way: from this call until its reply or failure onItsWay(owner) answers
// true, and the screen's buttons that send do nothing meanwhile (the flag of core/api/ZTSave.h).
void markOnItsWay(QObject* owner,
                  const platform::Signal<std::shared_ptr<ZTBaseResponseModel>>& request);
bool onItsWay(const QObject* owner);
// Ends the mark of a request whose end reaches none of its subscribers: a refused Register shows
// the server's message itself and sends nothing.
void endOnItsWay(QObject* owner);

// Runs a request of the sign-up steps, which show their progress in the HUD: whatever comes
// back closes it first. A reply that did not parse, a refusal (non-zero status, its message) and
// a failure (its description) show as a toast; an accepted reply calls onAccepted. The request
// is marked on its way (markOnItsWay). Nothing runs once `owner` is gone.
void runStep(QObject* owner, const platform::Signal<std::shared_ptr<ZTBaseResponseModel>>& request,
             std::function<void()> onAccepted);

}  // namespace account
