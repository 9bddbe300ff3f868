#include "core/api/ZTApiInitService.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "core/Constant.h"
#include "core/cache/ZTSQLitManager.h"
#include "platform/foundation/Config.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/services/PushClient.h"

using platform::Error;

namespace {

bool isOffline(const Error& error) {
    return error.code == platform::URLError::NotConnectedToInternet;
}

// The reply as the log shows it: the session id is as good as the signed-in session, so only
// its masked form is written.
QString bodyForLog(const QByteArray& body) {
    QJsonObject object = QJsonDocument::fromJson(body).object();
    const QString key = QStringLiteral("SessionID");
    if (!object.contains(key)) return QString::fromUtf8(body);
    object.insert(key, platform::masked(object.value(key).toString()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

QString ZTApiInitService::versionURL() {
    return QStringLiteral("http://%1/api/Version")
        .arg(platform::Config::shared().string(QStringLiteral("api/host")));
}

platform::Signal<std::shared_ptr<ZTVersion>> ZTApiInitService::apiVersionSignalWithVersion(
    double version) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::GET;
    request.name = versionURL();
    request.absolute = true;
    request.parameters = {{QStringLiteral("Version"), version}};
    // An HTTP error of this request keeps the client's error: the server's "Msg" is not taken.
    request.serializer = std::make_shared<platform::HTTPResponseSerializer>();

    ZTOperationTerms terms;  // first subscription, completes, not cancellable, passed on, error

    Hooks<ZTVersion> hooks;
    hooks.onFailure = [](const Error& error,
                         const platform::Subscriber<std::shared_ptr<ZTVersion>>& sub) {
        platform::log(QStringLiteral("error=%1").arg(error.debugString()));
        if (!isOffline(error)) return true;
        auto cached = ZTSQLitManager::sharemanager().readDateFromDateBaseWithObject<ZTVersion>(
            QStringLiteral("T_Verson"), 0, QStringLiteral("verson"));
        if (!cached) return true;
        // The last known record, without completion: the request has not really ended.
        sub.sendNext(cached);
        return false;
    };
    return operation<ZTVersion>(request, terms, hooks);
}

platform::Signal<std::shared_ptr<ZTContext>> ZTApiInitService::apiInitSignal() {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("Init");

    ZTOperationTerms terms;  // first subscription, completes, not cancellable, passed on, error

    Hooks<ZTContext> hooks;
    hooks.onStart = [](ZTOperationRequest& r) {
        // The push client may register at any time during start-up: ask it as the request
        // goes out. Before it has an id, Init goes out without a body.
        const QString pushID = platform::PushClient::shared().registrationID();
        if (!pushID.isEmpty()) r.parameters.insert(QStringLiteral("JPustID"), pushID);
        platform::log(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(r.parameters))
                                            .toJson(QJsonDocument::Compact)));
        platform::log(QStringLiteral("sesion--%1").arg(platform::masked(Constant::sessionID())));
    };
    hooks.onBody = [](const QByteArray& body, const std::shared_ptr<ZTContext>&,
                      const platform::Subscriber<std::shared_ptr<ZTContext>>&) {
        platform::log(bodyForLog(body));
        return true;
    };
    hooks.onFailure = [](const Error& error,
                         const platform::Subscriber<std::shared_ptr<ZTContext>>& sub) {
        if (!isOffline(error)) return true;
        auto cached = ZTSQLitManager::sharemanager().readDateFromDateBaseWithObject<ZTContext>(
            QStringLiteral("T_Lancher"), 0, QStringLiteral("lancher"));
        if (!cached) return true;
        // The last known context, without completion.
        sub.sendNext(cached);
        return false;
    };
    return operation<ZTContext>(request, terms, hooks);
}
