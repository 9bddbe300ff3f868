#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "core/api/ZTHTTPResponseSerializer.h"
#include "core/api/ZTTaskDisposable.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/json/JsonModel.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/reactive/Signal.h"

// How an operation hands its request over as a signal. Every operation of the service classes
// is one of these combinations (see ZTBaseApiService::operation).
struct ZTOperationTerms {
    enum class Start { OnFirstSubscription, AtOnce };
    enum class Failures { PassedOn, Wrapped };
    // Error: a body that does not parse fails the signal. Unchecked: it is delivered as an
    // absent (null) value. Logged: the parse error is logged and the absent value delivered.
    enum class Parse { Error, Unchecked, Logged };

    Start start = Start::OnFirstSubscription;
    bool completes = true;
    bool cancellable = false;
    Failures failures = Failures::PassedOn;
    Parse parse = Parse::Error;
    // The body is read into its model on a background thread, and the model delivered on the
    // main thread after: for a reply that can be large (a popular topic with its thousands of
    // comments), which the screen must stay usable while it is read. Replies of such an
    // operation may then come in another order than their bodies did.
    bool parsesInBackground = false;
};

enum class ZTHTTPMethod { GET, POST, PUT };

// One request of an operation.
struct ZTOperationRequest {
    ZTHTTPMethod method = ZTHTTPMethod::POST;
    // The operation name (the URL is ZTBaseApiService::url(name)) or, with `absolute`, the URL.
    QString name;
    bool absolute = false;
    QVariantMap parameters;
    // Multipart file parts; a POST with parts goes out as multipart/form-data.
    QList<platform::MultipartFile> files;
    // Replaces the reply serializer of defaultManager() (the version request uses the plain one).
    std::shared_ptr<platform::ResponseSerializer> serializer;
};

// Base of the service classes: builds operation URLs and HTTP clients for the service's JSON API.
class ZTBaseApiService {
public:
    // The base address of the version record, "/", the operation name; nothing is escaped.
    static QString url(const QString& operation);
    // A new client for one request: the JSON API's reply serializer and the header "SID" with the
    // stored session id (no header when none is stored).
    static platform::HTTPSessionManager defaultManager();
    // Logs the body of a rejected reply kept in the error.
    static void printFailedReplyBody(const platform::Error& error);
    // The error users see for any failure of an operation with wrapped failures.
    static platform::Error networkError(const platform::Error& error);
    // An upload whose photo came out as no picture fails with this and is never sent.
    static platform::Error unreadablePhotoError();
    static constexpr qint64 kUnreadablePhotoCode = -7;

    // Sends `request` with a client of defaultManager() as the signal terms say and reads a 2xx
    // body into M. The hooks let an operation look at the reply (logging, a status test) and
    // handle a failure (an offline fallback) before the signal's subscribers do:
    //  - onStart(request): runs as the request is about to go out (at the first subscription, or
    //    at once), and may complete it with what is only known then;
    //  - onBody(body, model, subscriber): return false to take over delivery of this reply;
    //  - onFailure(error, subscriber): return false to take over delivery of this failure.
    template <typename M>
    struct Hooks {
        std::function<void(ZTOperationRequest&)> onStart;
        std::function<bool(const QByteArray&, const std::shared_ptr<M>&,
                           const platform::Subscriber<std::shared_ptr<M>>&)>
            onBody;
        std::function<bool(const platform::Error&, const platform::Subscriber<std::shared_ptr<M>>&)>
            onFailure;
    };

    template <typename M>
    static platform::Signal<std::shared_ptr<M>> operation(ZTOperationRequest request,
                                                          ZTOperationTerms terms,
                                                          Hooks<M> hooks = {});

    // Reads a 2xx body into M. A body that does not read into it but is the service's refusal
    // (a non-zero "Status" with its "Msg", without the rest: a topic deleted meanwhile) leaves
    // in `error` the refusal, as the response check reports it, instead of the parse error.
    template <typename M>
    static std::shared_ptr<M> readReply(const QByteArray& body, platform::Error* error) {
        // The refusal is looked for in the object the body was read from, not parsed again.
        QJsonObject object;
        std::shared_ptr<M> model = platform::fromJson<M>(body, error, &object);
        if (!model) {
            if (auto refusal = refusalIn(object)) *error = *refusal;
        }
        return model;
    }
    // The refusal a reply's object holds: a non-zero "Status" with a non-empty "Msg".
    static std::optional<platform::Error> refusalIn(const QJsonObject& object);

    // Hands a reply read into its model (or not) to the operation's subscriber, as its terms and
    // hooks say.
    template <typename M>
    static void deliverParsed(const platform::Subscriber<std::shared_ptr<M>>& sub,
                              const ZTOperationTerms& terms, const Hooks<M>& hooks,
                              const QByteArray& body, const std::shared_ptr<M>& model,
                              const platform::Error& parseError);

    // Sends a request now with the usual client; the building block of operation().
    static std::shared_ptr<platform::DataTask> send(const ZTOperationRequest& request,
                                                    platform::DataTask::Success success,
                                                    platform::DataTask::Failure failure);
    // The same, for a screen's own request: neither callback runs once `owner` is gone.
    static std::shared_ptr<platform::DataTask> send(const ZTOperationRequest& request,
                                                    const QObject* owner,
                                                    platform::DataTask::Success success,
                                                    platform::DataTask::Failure failure);
};

template <typename M>
void ZTBaseApiService::deliverParsed(const platform::Subscriber<std::shared_ptr<M>>& sub,
                                     const ZTOperationTerms& terms, const Hooks<M>& hooks,
                                     const QByteArray& body, const std::shared_ptr<M>& model,
                                     const platform::Error& parseError) {
    if (!model && terms.parse == ZTOperationTerms::Parse::Error) {
        platform::log(parseError.debugString());
        sub.sendError(parseError);
        return;
    }
    if (!model && terms.parse == ZTOperationTerms::Parse::Logged) {
        platform::log(parseError.debugString());
    }
    if (hooks.onBody && !hooks.onBody(body, model, sub)) return;
    sub.sendNext(model);
    if (terms.completes) sub.sendCompleted();
}

template <typename M>
platform::Signal<std::shared_ptr<M>> ZTBaseApiService::operation(ZTOperationRequest request,
                                                                 ZTOperationTerms terms,
                                                                 Hooks<M> hooks) {
    using Ptr = std::shared_ptr<M>;
    using Sub = platform::Subscriber<Ptr>;
    auto source = platform::Signal<Ptr>::create([request, terms, hooks](Sub sub) {
        ZTOperationRequest sent = request;
        if (hooks.onStart) hooks.onStart(sent);
        auto task = send(
            sent,
            [sub, terms, hooks](const std::shared_ptr<platform::DataTask>&,
                                const QByteArray& body) {
                if (terms.parsesInBackground) {
                    platform::dispatch::background([sub, terms, hooks, body]() mutable {
                        auto parseError = std::make_shared<platform::Error>();
                        Ptr model = readReply<M>(body, parseError.get());
                        // Everything goes to the main thread, so the subscriber is let go there.
                        platform::dispatch::main([sub = std::move(sub), terms,
                                                  hooks = std::move(hooks), body = std::move(body),
                                                  model = std::move(model), parseError] {
                            deliverParsed<M>(sub, terms, hooks, body, model, *parseError);
                        });
                    });
                    return;
                }
                platform::Error parseError;
                Ptr model = readReply<M>(body, &parseError);
                deliverParsed<M>(sub, terms, hooks, body, model, parseError);
            },
            [sub, terms, hooks](const std::shared_ptr<platform::DataTask>&,
                                const platform::Error& error) {
                if (hooks.onFailure && !hooks.onFailure(error, sub)) return;
                sub.sendError(terms.failures == ZTOperationTerms::Failures::Wrapped
                                  ? networkError(error)
                                  : error);
            });
        return terms.cancellable ? ZTTaskDisposable::disposableWithSessionTask(task)
                                 : platform::Disposable();
    });
    return terms.start == ZTOperationTerms::Start::AtOnce ? source.replay() : source.replayLazily();
}
