// standin: the campus service played on loopback, for runs and tests of the application.

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include <QDir>
#include <QFileInfo>

#include "standin/Server.h"

namespace {

const char* const kUsage =
    "usage: standin --data DIR [--port N] [--host ADDR] [--announce HOST] [--web-host HOST]\n"
    "               [--sample DIR] [--set KEY=VALUE]... [--pay-key FILE] [--keep-requests N]\n"
    "  --data DIR        state (standin.db) and request log (standin.log)\n"
    "  --port N          port to listen on; 0 (default) picks a free one\n"
    "  --host ADDR       listen address (default 127.0.0.1)\n"
    "  --announce HOST   host named in the API addresses handed out (default 127.0.0.1)\n"
    "  --web-host HOST   host named in the web page addresses (default www.campus.test)\n"
    "  --sample DIR      sample data folder (default: the repository's resources/sample)\n"
    "  --set KEY=VALUE   start with a knob changed, e.g. --set lastVersion=3.0\n"
    "  --pay-key FILE    the merchant's public key (PEM) the payment gateway verifies with\n"
    "  --keep-requests N the control API keeps the latest N requests (default 1000)\n"
    "Prints \"PORT <name> <n>\" for each extra listener (the captive portals), then\n"
    "\"PORT <n>\", on stdout once listening.\n";

int usage(const std::string& why) {
    if (!why.empty()) std::cerr << "standin: " << why << "\n";
    std::cerr << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    standin::Options options;
#ifdef ZT_STANDIN_SAMPLE_DIR
    // The build-time sample folder becomes the default only when it exists as a folder. A later
    // --sample replaces it, since the arguments are read afterwards.
    if (QFileInfo(QStringLiteral(ZT_STANDIN_SAMPLE_DIR)).isDir())
        options.sampleDir = QStringLiteral(ZT_STANDIN_SAMPLE_DIR);
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Every option but --help takes the next argument as its value, consumed here with ++i
        // before the option is matched. `standin --port` ends as "missing value for --port" with
        // exit code 2, and an unknown option in last place is reported the same way rather than as
        // unknown.
        if (i + 1 >= argc) return usage("missing value for " + arg);
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--port") {
            bool ok = false;
            options.port = value.toInt(&ok);
            // 0 is allowed and asks the system for a free port; the port actually bound is read
            // back from the server after start.
            if (!ok || options.port < 0 || options.port > 65535) return usage("bad port");
        } else if (arg == "--host") {
            options.host = value;
        } else if (arg == "--announce") {
            options.announce = value;
        } else if (arg == "--web-host") {
            options.webHost = value;
        } else if (arg == "--sample") {
            // Relative paths are made absolute against the working directory at start-up.
            options.sampleDir = QDir(value).absolutePath();
        } else if (arg == "--pay-key") {
            options.payKeyFile = QDir(value).absolutePath();
        } else if (arg == "--keep-requests") {
            bool ok = false;
            options.keptRequests = value.toInt(&ok);
            if (!ok || options.keptRequests < 0) return usage("bad --keep-requests");
        } else if (arg == "--set") {
            // The key ends at the first '='. "a=b=c" gives key a and value b=c, and "a=" gives an
            // empty value. "=x" (eq 0) and "ax" (eq -1) are refused. Repeated keys are all
            // appended in order.
            const qsizetype eq = value.indexOf('=');
            if (eq <= 0) return usage("--set takes KEY=VALUE");
            options.knobs.append({value.left(eq), value.mid(eq + 1)});
        } else {
            return usage("unknown option " + arg);
        }
    }
    // Checked after the loop, so --data may come anywhere among the options.
    if (options.dataDir.isEmpty()) return usage("--data DIR is required");

    // A client that hangs up mid-reply must not end the service.
    std::signal(SIGPIPE, SIG_IGN);
    // SIGINT and SIGTERM are taken by a thread of their own (below), so the server stops
    // cleanly rather than inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The mask is set in the main thread before the server starts, so every thread created
    // afterwards, the waiter included, inherits it. The two signals then stay pending until
    // sigwait takes them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    standin::Server server(options);
    QString error;
    if (!server.start(&error)) {
        std::cerr << "standin: " << error.toStdString() << "\n";
        return 1;
    }

    std::thread waiter([&server, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    waiter.detach();

    // The readable line goes to stderr; stdout carries only the PORT lines a launching process
    // reads.
    std::cerr << "standin: serving http://" << options.host.toStdString() << ":" << server.port()
              << " (data " << QDir(options.dataDir).absolutePath().toStdString() << ", sample "
              << (options.sampleDir.isEmpty() ? "none" : options.sampleDir.toStdString()) << ")\n";
    for (const QString& name : server.listeners())
        std::printf("PORT %s %d\n", name.toUtf8().constData(), server.port(name));
    // The bare "PORT <n>" comes after every named listener. A reader that stops at the first line
    // with a single number has therefore already seen the captive portals.
    std::printf("PORT %d\n", server.port());
    // Flushed at once because stdout is fully buffered when piped, and the reader would otherwise
    // wait on output still held in the buffer.
    std::fflush(stdout);

    server.run();
    return 0;
}
