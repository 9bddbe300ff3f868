#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zt::test {

// The stand-in campus service, started from the built `standin` binary on a free loopback port
// for the life of the object, with its state in a folder of its own. The control calls are
// synchronous: they never spin the test's event loop.
class StandIn {
public:
    // The seeded sample accounts (standin/README.md): both sign in with kSamplePassword.
    static constexpr const char* kSamplePhone = "13800000001";
    static constexpr const char* kSampleStudentNo = "2015010001";
    static constexpr const char* kSamplePassword = "123456";
    static constexpr const char* kPayingPhone = "13800000002";  // owes the service fee

    // dataDir: where standin.db and standin.log go; a fresh temporary folder when empty (pass
    // the same folder again to restart on the same state). extraArgs go to the command line.
    explicit StandIn(const QString& dataDir = QString(), const QStringList& extraArgs = {});
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool isRunning() const;
    int port() const { return port_; }
    // The port of one of its extra listeners ("schoolPortal", "carrierPortal"); 0 when unknown.
    int port(const QString& listener) const { return listenerPorts_.value(listener); }
    // "127.0.0.1:<port>" of that listener.
    QString hostOf(const QString& listener) const;
    QString baseUrl() const;  // "http://127.0.0.1:<port>"
    QString apiHost() const;  // "127.0.0.1:<port>"
    QString dataDir() const { return dataDir_; }

    // The next `times` requests of `op` (any path) get this reply instead of the operation's:
    // HTTP status and raw body after delayMs, or, with close, a connection dropped once the
    // request is read whole. The application sends a request that changes something (POST, PUT,
    // multipart) once, so one drop fails it; Qt may send a GET again once when its connection
    // drops before any reply, so a failed GET takes close with times 2 (and is recorded twice).
    void script(const QString& op, int status, const QString& body = QString(), int delayMs = 0,
                bool close = false, int times = 1);
    // The next `times` requests of `op` are answered 302 with "Location: location".
    void redirect(const QString& op, const QString& location, int times = 1);
    // The next request of `op` is held until release(op) (or, never released, for 20 s), then
    // answered by the operation itself: a test reads what a screen shows while it waits, however
    // fast or slow the machine is. With a status the held request gets this reply instead; with
    // close its connection is dropped without a reply.
    void hold(const QString& op, int status = 0, const QString& body = QString(),
              bool close = false);
    void release(const QString& op);
    // The requests received so far (all, or those of one op), oldest first:
    // {"op","method","path","query":{},"form":{},"headers":{},"files":[...]}.
    QJsonArray requests(const QString& op = QString()) const;
    int countOf(const QString& op) const { return int(requests(op).size()); }
    void resetRequests();
    // Changes a knob (lastVersion, minVersion, schoolSSID, ...).
    void set(const QString& key, const QJsonValue& value);
    // Signs the session `sid` in to the account with that phone number (made if unknown).
    void signIn(const QString& sid, const QString& phone);
    // The service's log so far.
    QString logText() const;
    // The newest SMS code the service sent to `phone` (it writes them to its log); null when
    // none was sent.
    QString lastCode(const QString& phone) const;

private:
    QByteArray control(const char* method, const QString& path, const QByteArray& body) const;

    std::unique_ptr<QTemporaryDir> tempDir_;
    QString dataDir_;
    QProcess process_;
    int port_ = 0;
    QMap<QString, int> listenerPorts_;
};

}  // namespace zt::test
