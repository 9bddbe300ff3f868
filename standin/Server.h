#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

namespace standin {

class Db;

// How a run of the service is set up (the command line).
struct Options {
    QString dataDir;                       // standin.db and standin.log live here
    QString host = "127.0.0.1";            // listen address
    int port = 0;                          // 0 picks a free one
    QString announce = "127.0.0.1";        // host named in the API addresses handed out
    QString webHost = "www.campus.test";   // host named in the web page addresses handed out
    QString sampleDir;                     // sample data (images, files), may be empty
    QList<QPair<QString, QString>> knobs;  // --set key=value
    QString payKeyFile;                    // PEM public key the payment gateway verifies with
    // The control API's record keeps this many of the latest requests: a service under load for
    // hours must not grow without end.
    int keptRequests = 1000;
};

// The stand-in campus service: one HTTP server that answers every registered area's
// operations, records what it receives for tests, and takes scripted replies and knob changes
// through the control API under "/__control/" (loopback peers only).
class Server {
public:
    explicit Server(Options options);
    ~Server();

    // Opens the database, creates the tables, seeds the sample data and binds the port.
    bool start(QString* error);
    // Serves until stop() (from another thread).
    void run();
    void stop();

    int port() const;
    // The port of a listener (the captive portals); 0 for an unknown name.
    int port(const QString& listener) const;
    QStringList listeners() const;
    const Options& options() const;
    // "http://<announce>:<port>/api", the base address of every JSON API operation.
    QString apiBase() const;
    // "http://<webHost>:<port>", the origin of the web pages handed out.
    QString webBase() const;

    QJsonValue knob(const QString& key) const;
    bool setKnob(const QString& key, const QJsonValue& value, QString* error = nullptr);

    // Appends one line to standin.log (SMS codes and the like go here).
    void log(const QString& line);

    Db& db();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A secret as the log shows it: the first two and the last two characters, stars between.
QString masked(const QString& secret);

}  // namespace standin
