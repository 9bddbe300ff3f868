// The control API tests drive the service with: scripted replies, the list of received
// requests, knobs and signing a session in. Only loopback peers may use it.

#include <cstring>

#include <QJsonDocument>
#include <QJsonObject>

#include "standin/Accounts.h"
#include "standin/ServerImpl.h"
#include "standin/Sessions.h"

namespace standin {

namespace {

void answer(httplib::Response& res, int status, const QJsonObject& body) {
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                    "application/json; charset=utf-8");
}

void ok(httplib::Response& res) {
    answer(res, 200, QJsonObject{{"ok", true}});
}

void refuse(httplib::Response& res, int status, const QString& why) {
    answer(res, status, QJsonObject{{"error", why}});
}

bool fromLoopback(const httplib::Request& req) {
    const QString addr = QString::fromStdString(req.remote_addr);
    return addr.startsWith(QLatin1String("127.")) || addr == QLatin1String("::1") ||
           addr.startsWith(QLatin1String("::ffff:127."));
}

// A body that reads as JSON goes out as JSON; anything else (an error page) as HTML.
QByteArray guessContentType(const QByteArray& body) {
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError ? "application/json; charset=utf-8"
                                                   : "text/html; charset=utf-8";
}

}  // namespace

void Server::Impl::control(const httplib::Request& req, httplib::Response& res,
                           const std::string& rawBody) {
    if (!fromLoopback(req)) {
        refuse(res, 403, QStringLiteral("the control API answers loopback peers only"));
        return;
    }
    const QString what = QString::fromStdString(req.path).mid(int(strlen("/__control/")));
    const bool post = req.method == "POST";

    QJsonObject body;
    if (post && !rawBody.empty()) {
        QJsonParseError error;
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromStdString(rawBody), &error);
        if (!doc.isObject()) {
            refuse(res, 400,
                   QStringLiteral("the body must be a JSON object: %1").arg(error.errorString()));
            return;
        }
        body = doc.object();
    }

    if (what == QLatin1String("script") && post) {
        const QString op = body.value("op").toString();
        if (op.isEmpty()) {
            refuse(res, 400, QStringLiteral("\"op\" is required"));
            return;
        }
        Script s;
        s.status = body.value("status").toInt(200);
        s.body = body.value("body").toString().toUtf8();
        s.contentType = body.contains("contentType") ? body.value("contentType").toString().toUtf8()
                                                     : guessContentType(s.body);
        s.delayMs = qMax(0, body.value("delayMs").toInt(0));
        s.close = body.value("close").toBool(false);
        s.times = body.value("times").toInt(1);
        if (s.times < 1) {
            refuse(res, 400, QStringLiteral("\"times\" must be at least 1"));
            return;
        }
        std::lock_guard lock(stateMutex);
        scripts[op].push_back(s);
        ok(res);
        return;
    }

    if (what == QLatin1String("requests") && req.method == "GET") {
        const QString op = QString::fromStdString(req.get_param_value("op"));
        QJsonArray list;
        {
            std::lock_guard lock(stateMutex);
            for (const QJsonValue& r : requests)
                if (op.isEmpty() || r.toObject().value("op").toString() == op) list.append(r);
        }
        res.status = 200;
        res.set_content(QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString(),
                        "application/json; charset=utf-8");
        return;
    }

    if (what == QLatin1String("reset-requests") && post) {
        std::lock_guard lock(stateMutex);
        requests = QJsonArray();
        ok(res);
        return;
    }

    if (what == QLatin1String("set") && post) {
        QString why;
        if (!self.setKnob(body.value("key").toString(), body.value("value"), &why)) {
            refuse(res, 400, why);
            return;
        }
        ok(res);
        return;
    }

    if (what == QLatin1String("session") && post) {
        const QString sid = body.value("sid").toString();
        if (sid.isEmpty()) {
            refuse(res, 400, QStringLiteral("\"sid\" is required"));
            return;
        }
        std::lock_guard lock(opMutex);
        try {
            QString accountId;
            if (body.value("account").isString()) {
                const QString phone = body.value("account").toString();
                accountId = accounts::byPhone(db, phone).value("account_id").toString();
                if (accountId.isEmpty()) {
                    refuse(res, 404, QStringLiteral("no account with phone %1").arg(phone));
                    return;
                }
            }
            sessions::ensure(db, sid);
            sessions::setAccount(db, sid, accountId);
        } catch (const std::exception& e) {
            refuse(res, 500, QString::fromUtf8(e.what()));
            return;
        }
        ok(res);
        return;
    }

    refuse(res, 404,
           QStringLiteral("no control call %1 %2").arg(QString::fromStdString(req.method), what));
}

}  // namespace standin
