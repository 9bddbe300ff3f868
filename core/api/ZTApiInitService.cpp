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

// While the device is offline, the record last cached in `table` (under `column`) stands in for
// the failure, without completion: the request has not really ended. Any other failure, or no
// cached record, passes the failure on.
template <typename M>
bool sendCachedWhenOffline(const Error& error, const platform::Subscriber<std::shared_ptr<M>>& sub,
                           const QString& table, const QString& column) {
    if (error.code != platform::URLError::NotConnectedToInternet) return true;
    auto cached =
        ZTSQLitManager::sharemanager().readDateFromDateBaseWithObject<M>(table, 0, column);
    if (!cached) return true;
    sub.sendNext(cached);
    return false;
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

void ZTApiInitService::prepareInitConnection() {
    platform::DataTask::prepareConnection(QUrl(versionURL()));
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
        return sendCachedWhenOffline(error, sub, QStringLiteral("T_Verson"),
                                     QStringLiteral("verson"));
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
        return sendCachedWhenOffline(error, sub, QStringLiteral("T_Lancher"),
                                     QStringLiteral("lancher"));
    };
    return operation<ZTContext>(request, terms, hooks);
}
