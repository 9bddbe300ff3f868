#include "tests/support/StandIn.h"

#include "tests/support/PayKeys.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/prctl.h>

#include <csignal>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace zt::test {

StandIn::StandIn(const QString& dataDir, const QStringList& extraArgs) {
    // A control call to a service that has just dropped the connection must fail, not end
    // the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (dataDir.isEmpty()) {
        tempDir_ = std::make_unique<QTemporaryDir>();
        dataDir_ = tempDir_->path();
    } else {
        dataDir_ = dataDir;
    }
    const QString binary = QStringLiteral(ZT_STANDIN_BINARY);
    if (binary.isEmpty()) {
        ADD_FAILURE() << "the standin binary is not built";
        return;
    }
    // Its banner and errors show in the test's output; stdout carries the port.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test process that dies (an aborted check under the sanitizers) takes its stand-in with
    // it: one left running would keep the test's output open and ctest waiting on it.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // The payment gateway checks orders against the public half of the tests' merchant key.
    // The sample topics are dated from a fixed moment (2026-01-05 10:00 UTC), so renders match
    // from run to run.
    process_.start(binary, QStringList{"--data", dataDir_, "--port", "0", "--pay-key",
                                       payKeys().publicKeyFile, "--set", "seedTime=1767607200"} +
                               extraArgs);
    if (!process_.waitForStarted(10000)) {
        ADD_FAILURE() << "standin did not start: " << process_.errorString().toStdString();
        return;
    }
    // A loaded machine (a full parallel test run) can take a while to start it.
    QDeadlineTimer deadline(30000);
    QByteArray out;
    while (!deadline.hasExpired()) {
        if (!process_.canReadLine() && !process_.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            // "PORT <listener> <n>" lines come first, then the main port's "PORT <n>".
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words[0] == "PORT") {
                listenerPorts_.insert(QString::fromUtf8(words[1]), words[2].toInt());
                continue;
            }
            if (line.startsWith("PORT ")) {
                port_ = line.mid(5).toInt();
                return;
            }
            out += line + '\n';
        }
    }
    ADD_FAILURE() << "standin did not report its port; it said: " << out.toStdString();
}

StandIn::~StandIn() {
    if (process_.state() == QProcess::NotRunning) return;
    // A clean stop waits out the client's kept-alive connections (seconds); SQLite's commits are
    // atomic, so a kill after a short grace loses nothing a test relies on.
    process_.terminate();
    if (!process_.waitForFinished(300)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

bool StandIn::isRunning() const {
    return port_ > 0 && process_.state() == QProcess::Running;
}

QString StandIn::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString StandIn::hostOf(const QString& listener) const {
    return QStringLiteral("127.0.0.1:%1").arg(port(listener));
}

QString StandIn::apiHost() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QByteArray StandIn::control(const char* method, const QString& path, const QByteArray& body) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const std::string target = path.toStdString();
    const httplib::Result result =
        std::string(method) == "GET" ? client.Get(target)
                                     : client.Post(target, body.toStdString(), "application/json");
    if (!result) {
        ADD_FAILURE() << "standin control " << target
                      << " failed: " << httplib::to_string(result.error());
        return QByteArray();
    }
    if (result->status != 200) {
        ADD_FAILURE() << "standin control " << target << " answered " << result->status << ": "
                      << result->body;
        return QByteArray();
    }
    return QByteArray::fromStdString(result->body);
}

void StandIn::script(const QString& op, int status, const QString& body, int delayMs, bool close,
                     int times) {
    const QJsonObject request{{"op", op},           {"status", status}, {"body", body},
                              {"delayMs", delayMs}, {"close", close},   {"times", times}};
    control("POST", "/__control/script", QJsonDocument(request).toJson(QJsonDocument::Compact));
}

void StandIn::redirect(const QString& op, const QString& location, int times) {
    const QJsonObject request{{"op", op},
                              {"status", 302},
                              {"headers", QJsonObject{{"Location", location}}},
                              {"times", times}};
    control("POST", "/__control/script", QJsonDocument(request).toJson(QJsonDocument::Compact));
}

void StandIn::hold(const QString& op, int status, const QString& body, bool close) {
    const QJsonObject request{{"op", op},
                              {"status", status},
                              {"body", body},
                              {"delayMs", 20000},
                              {"own", status == 0 && !close},
                              {"close", close},
                              {"gate", true}};
    control("POST", "/__control/script", QJsonDocument(request).toJson(QJsonDocument::Compact));
}

void StandIn::release(const QString& op) {
    control("POST", "/__control/release",
            QJsonDocument(QJsonObject{{"op", op}}).toJson(QJsonDocument::Compact));
}

QJsonArray StandIn::requests(const QString& op) const {
    QString path = QStringLiteral("/__control/requests");
    if (!op.isEmpty()) path += "?op=" + QString::fromLatin1(QUrl::toPercentEncoding(op));
    return QJsonDocument::fromJson(control("GET", path, QByteArray())).array();
}

void StandIn::resetRequests() {
    control("POST", "/__control/reset-requests", QByteArray());
}

void StandIn::set(const QString& key, const QJsonValue& value) {
    control(
        "POST", "/__control/set",
        QJsonDocument(QJsonObject{{"key", key}, {"value", value}}).toJson(QJsonDocument::Compact));
}

void StandIn::signIn(const QString& sid, const QString& phone) {
    control("POST", "/__control/session",
            QJsonDocument(QJsonObject{{"sid", sid}, {"account", phone}})
                .toJson(QJsonDocument::Compact));
}

QString StandIn::logText() const {
    QFile f(QDir(dataDir_).filePath(QStringLiteral("standin.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString StandIn::lastCode(const QString& phone) const {
    const QRegularExpression line(
        QStringLiteral("SMS code (\\d{6}) to %1\\b").arg(QRegularExpression::escape(phone)));
    QString code;
    for (auto it = line.globalMatch(logText()); it.hasNext();) code = it.next().captured(1);
    return code;
}

}  // namespace zt::test
