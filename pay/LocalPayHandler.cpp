#include "pay/LocalPayHandler.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "pay/PaySettings.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/services/LocalPaymentClient.h"

namespace {

QVariantMap networkError() {
    return {{QStringLiteral("resultStatus"), QStringLiteral("6002")},
            {QStringLiteral("memo"), QStringLiteral("网络连接出错")}};
}

}  // namespace

void installLocalPayHandler() {
    platform::LocalPaymentClient::instance().setPayHandler(
        [](const QString& orderString, const QString& scheme,
           platform::PaymentClient::ResultCallback done) {
            platform::HTTPSessionManager().POST(
                pay::setting("gateway"),
                {{QStringLiteral("order"), orderString}, {QStringLiteral("scheme"), scheme}},
                [done](const std::shared_ptr<platform::DataTask>&, const QByteArray& body) {
                    const QJsonDocument reply = QJsonDocument::fromJson(body);
                    done(reply.isObject() ? reply.object().toVariantMap() : networkError());
                },
                [done](const std::shared_ptr<platform::DataTask>&, const platform::Error& error) {
                    platform::log(QStringLiteral("payment gateway: %1").arg(error.debugString()));
                    done(networkError());
                });
        });
}
