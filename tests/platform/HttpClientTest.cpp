/*
 * Tests the HTTP layer from the caller's side: form and query encoding, the requests an
 * HTTPSessionManager sends and how each ends, the serializer's say over the outcome, transport
 * error codes, connection use, redirects, size and time limits, the in-flight limit, the offline
 * switch, cancelling, callback threading, the shared cookie store and the reachability monitor. An
 * Outcome gathers what a task's two callbacks saw, and tests read it after waitFor/spin have run
 * the event loop. The HttpClient fixture owns a LoopbackServer whose routes must be registered
 * before start(), and RawServer subclasses give byte-level control over a socket. The shared
 * ReachabilityMonitor, HTTPCookieStorage and installed Clock outlive each test, so tests that
 * change them set them back or use values of their own.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QFile>
#include <QHash>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>

#include <QDir>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/URLErrors.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using zt::test::LoopbackServer;
using zt::test::spin;
using zt::test::waitFor;

namespace {

// What the callbacks of one task saw.
struct Outcome {
    // Counts success and failure calls together; tests expect exactly 1 to show that a task ends
    // once and through one path only.
    int calls = 0;
    // Optional, so that "no success call" can be told apart from a success with an empty body (see
    // the 204 case).
    std::optional<QByteArray> body;
    std::optional<Error> error;
    // Starts true and is only ever ANDed, so a single callback off the main thread leaves it false
    // for good.
    bool onMainThread = true;
    // Tests compare this with Completed to show that a task has already finished when its callback
    // runs.
    DataTask::State stateInCallback = DataTask::State::Running;

    // The closure captures this, so the Outcome must outlive the task; the 700-request test sizes
    // its vector up front so no Outcome moves after its callbacks are made.
    DataTask::Success success() {
        return [this](const std::shared_ptr<DataTask>& task, const QByteArray& b) {
            ++calls;
            body = b;
            onMainThread = onMainThread && dispatch::isMainThread();
            stateInCallback = task->state();
        };
    }
    DataTask::Failure failure() {
        return [this](const std::shared_ptr<DataTask>& task, const Error& e) {
            ++calls;
            error = e;
            onMainThread = onMainThread && dispatch::isMainThread();
            stateInCallback = task->state();
        };
    }
    // Waits for the callback, then a little longer to catch a second one.
    bool wait(int timeoutMs = 5000) {
        // The extra spin(20) gives a duplicate callback the chance to raise calls before a test
        // checks calls == 1; the result still only says whether the first call came in time.
        const bool done = waitFor([this] { return calls > 0; }, timeoutMs);
        spin(20);
        return done;
    }
    // Returns 0 on success, so comparing code() with a URLError value fails when the task
    // succeeded.
    qint64 code() const { return error ? error->code : 0; }
};

// Converts to std::string so that gtest prints a mismatch as readable text and not as raw bytes.
std::string str(const QByteArray& bytes) {
    return bytes.toStdString();
}

// The tricky values every encoding test runs through, with their escaped form.
struct Escaped {
    QString text;
    QByteArray escaped;
};
// Reserved and non-ASCII characters are escaped byte by byte as UTF-8 with upper-case hex, while
// letters, digits, "-._~" and "/" stay as they are. For example "a,b;c:d" keeps its letters and
// turns ",", ";" and ":" into %2C, %3B and %3A. The empty entry checks that a value can be empty.
const std::vector<Escaped> kTrickyValues = {
    {"&", "%26"},
    {"=", "%3D"},
    {"+", "%2B"},
    {"@", "%40"},
    {" ", "%20"},
    {"%", "%25"},
    {"#", "%23"},
    {"a,b;c:d", "a%2Cb%3Bc%3Ad"},
    {"a/b", "a/b"},
    {"Az09-._~", "Az09-._~"},
    {QStringLiteral("中文"), "%E4%B8%AD%E6%96%87"},
    {QStringLiteral("😀"), "%F0%9F%98%80"},
    {"", ""},
};

// TearDown lifts the forced offline switch on the process-wide monitor, so a test that fails while
// offline does not leave the tests after it offline.
class HttpClient : public ::testing::Test {
protected:
    void TearDown() override { ReachabilityMonitor::shared().setForcedNotReachable(false); }

    // A server that answers every request to "/echo" with 200 and the body "ok".
    LoopbackServer& echoServer() {
        // One handler serves GET, POST and PUT, so tests learn what was sent from
        // server.requests() and not from the reply.
        auto ok = [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        };
        server.server().Get("/echo", ok);
        server.server().Post("/echo", ok);
        server.server().Put("/echo", ok);
        // Starts the server after registering its routes; tests that add routes of their own
        // register them first and call echoServer() last.
        server.start();
        return server;
    }

    // "/slow" answers after ten seconds (or when the server stops); `arrived` counts its calls.
    void slowServer() {
        // arrived is raised before the hold, so a test can wait for the request to be in the
        // handler before it cancels or moves the clock.
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++arrived;
            server.hold(10000);
            res.set_content("late", "text/plain");
        });
    }

    LoopbackServer server;
    // Atomic because the handler raises it on the server's side while the test reads it on the
    // main thread.
    std::atomic<int> arrived{0};
};

}  // namespace

TEST(FormEncoding, EscapesReservedCharactersAsUtf8) {
    // Each table entry is escaped on its own; the shifted text is printed with a failure so the
    // failing entry is named.
    for (const auto& [text, escaped] : kTrickyValues) {
        EXPECT_EQ(str(percentEscapedQueryText(text)), str(escaped)) << text.toStdString();
    }
    // "?" stays too (kept out of the table: the test server refuses a second "?" in a target).
    EXPECT_EQ(str(percentEscapedQueryText("/?")), "/?");
}

// QVariantMap keeps its keys ordered by QString comparison, that is by UTF-16 code unit. Values
// show the text rules: the qint64 2^32 is written in full as 4294967296, true as 1, 1.5 and 0.1 as
// written, an empty string as "Empty=" and a null QVariant as a bare "Null" with no "=".
TEST(FormEncoding, SortsNamesByCodeUnitAndWritesNumbersAsDecimalText) {
    QVariantMap parameters;
    parameters.insert("pageSize", 20);
    parameters.insert("PhoneNumber", "13800000000");
    parameters.insert("AreaID", qint64(4294967296));
    parameters.insert("isLike", true);
    parameters.insert("_x", 1.5);
    parameters.insert(QStringLiteral("中"), 0.1);
    parameters.insert("Empty", "");
    parameters.insert("Null", QVariant());
    // Upper case before "_" before lower case before CJK, by UTF-16 code unit.
    EXPECT_EQ(str(formURLEncoded(parameters)),
              "AreaID=4294967296&Empty=&Null&PhoneNumber=13800000000&_x=1.5&isLike=1&"
              "pageSize=20&%E4%B8%AD=0.1");
    // No parameters encode to an empty byte array, with no stray "&" or "=".
    EXPECT_TRUE(formURLEncoded({}).isEmpty());
}

TEST_F(HttpClient, FormBodyAndQueryAreSortedEscapedAndReadBackIntact) {
    echoServer();
    QVariantMap parameters;
    QByteArray expected;
    // Names built so that their sorted order is the table's order: k00, k01, ...
    for (size_t i = 0; i < kTrickyValues.size(); ++i) {
        // Zero-padding makes text order match numeric order: with 13 entries, "k10" sorts after
        // "k09", whereas unpadded "k10" would sort before "k2".
        const QString name = QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0'));
        parameters.insert(name, kTrickyValues[i].text);
        if (!expected.isEmpty()) expected += '&';
        expected += name.toUtf8() + '=' + kTrickyValues[i].escaped;
    }
    // 'Z' (0x5A) sorts before 'k' (0x6B), so this pair comes first, written with its name escaped
    // as "Z%2B%26%3D".
    parameters.insert("Z+&=", "first");  // an escaped name sorts by its text, not its escapes
    expected = "Z%2B%26%3D=first&" + expected;

    // Each request is waited for before the next is sent, so server.requests() holds them in the
    // order GET, POST, PUT.
    Outcome get, post, put;
    HTTPSessionManager manager;
    manager.GET(server.url("/echo"), parameters, get.success(), get.failure());
    ASSERT_TRUE(get.wait());
    manager.POST(server.url("/echo"), parameters, post.success(), post.failure());
    ASSERT_TRUE(post.wait());
    manager.PUT(server.url("/echo"), parameters, put.success(), put.failure());
    ASSERT_TRUE(put.wait());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    // GET carries the encoded parameters in the target and nothing in the body; POST and PUT do
    // the reverse, with the form content type.
    EXPECT_EQ(requests[0].target, "/echo?" + str(expected));
    EXPECT_TRUE(requests[0].body.empty());
    for (int i : {1, 2}) {
        EXPECT_EQ(requests[i].method, i == 1 ? "POST" : "PUT");
        EXPECT_EQ(requests[i].target, "/echo");
        EXPECT_EQ(requests[i].body, str(expected));
        EXPECT_EQ(requests[i].header("Content-Type"), "application/x-www-form-urlencoded");
    }
    // The server decodes every value back to what the caller passed.
    for (const auto& request : requests) {
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
            auto found = request.params.find(it.key().toStdString());
            ASSERT_NE(found, request.params.end()) << it.key().toStdString();
            EXPECT_EQ(found->second, it.value().toString().toStdString());
        }
    }
    EXPECT_EQ(get.body, QByteArray("ok"));
}

TEST_F(HttpClient, QueryIsAppendedToAnAddressThatHasOneAndEmptyParametersSendNoBody) {
    echoServer();
    Outcome get, post;
    HTTPSessionManager manager;
    // The map is given out of order; the sent query keeps the address's own "t=li" first and then
    // adds "&a=1&b=2" in sorted order.
    manager.GET(server.url("/echo?t=li"), {{"b", "2"}, {"a", "1"}}, get.success(), get.failure());
    ASSERT_TRUE(get.wait());
    // With no parameters, the POST keeps its address's query untouched and sends an empty body.
    manager.POST(server.url("/echo?t=lo"), {}, post.success(), post.failure());
    ASSERT_TRUE(post.wait());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/echo?t=li&a=1&b=2");
    EXPECT_EQ(requests[1].target, "/echo?t=lo");
    EXPECT_TRUE(requests[1].body.empty());
}

TEST_F(HttpClient, HeadersReachTheServerAndCanBeRemoved) {
    echoServer();
    HTTPSessionManager manager;
    // The value comes first and the field name second.
    manager.setValueForHTTPHeaderField("abc123", "SID");
    manager.setValueForHTTPHeaderField("Mozilla/5.0 (X11; Linux i686)", "UserAgent");
    manager.setValueForHTTPHeaderField("text/html,*/*;q=0.8", "Accept");
    manager.setValueForHTTPHeaderField("gone", "X-Removed");
    // A null value deletes the field, and the name is matched without regard to case, so this
    // removes "X-Removed".
    manager.setValueForHTTPHeaderField(QString(), "x-removed");
    manager.setValueForHTTPHeaderField("new-sid", "sid");  // replaces, whatever the case
    EXPECT_EQ(manager.valueForHTTPHeaderField("SID"), "new-sid");

    Outcome outcome;
    auto task =
        manager.POST(server.url("/echo"), {{"a", "1"}}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.header("SID"), "new-sid");
    EXPECT_EQ(request.header("UserAgent"), "Mozilla/5.0 (X11; Linux i686)");
    EXPECT_EQ(request.header("Accept"), "text/html,*/*;q=0.8");
    EXPECT_FALSE(request.headers.count("X-Removed"));
    // The task keeps what it sent, for diagnostics.
    EXPECT_EQ(task->originalRequest().method, "POST");
    EXPECT_EQ(task->originalRequest().url, QUrl(server.url("/echo")));
    EXPECT_EQ(task->originalRequest().body, "a=1");
    EXPECT_EQ(task->originalRequest().headerValue("sid"), "new-sid");
}

TEST_F(HttpClient, RequestLogNeverShowsTheSessionIdOrTheQuery) {
    echoServer();
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    // Logging goes to a temporary file and is switched off with a null path before the file is
    // read, so the request's log lines are in the file when it is checked.
    setLogFile(path);
    HTTPSessionManager manager;
    manager.setValueForHTTPHeaderField("session-0123456789", "SID");
    Outcome outcome;
    manager.GET(server.url("/echo"), {{"PasswordX", "e14fcd72fc01736928c70c08a0328de5"}},
                outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    setLogFile(QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // The address is logged without its query, so the parameter value must be absent; the session
    // id may appear only in masked() form.
    EXPECT_TRUE(log.contains("GET " + server.url("/echo").toUtf8())) << log.toStdString();
    EXPECT_TRUE(log.contains(masked("session-0123456789").toUtf8())) << log.toStdString();
    EXPECT_FALSE(log.contains("session-0123456789"));
    EXPECT_FALSE(log.contains("e14fcd72fc01736928c70c08a0328de5"));
}

TEST_F(HttpClient, MultipartSendsSortedFieldsThenFilesWithNamesAndTypes) {
    echoServer();
    // The explicit length keeps the bytes after the embedded zero byte, which a constructor
    // without a length would cut off.
    const QByteArray png("\x89PNG\r\n\x1a\n\0binary", 16);
    // "image" and "Images" differ only in case and are separate parts; the two "Images" files
    // share one name.
    QList<MultipartFile> files = {{"image", "fuck.png", "image/png", png},
                                  {"Images", QStringLiteral("照片.jpg"), "image/jpeg", "jpeg-1"},
                                  {"Images", "b.jpg", "image/jpeg", "jpeg-2"}};
    Outcome outcome;
    auto task = HTTPSessionManager().POST(server.url("/echo"),
                                          {{"Content", QStringLiteral("内容 & =")}, {"AreaID", 7}},
                                          files, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    ASSERT_FALSE(outcome.error) << outcome.error->debugString().toStdString();

    const auto request = server.requests().at(0);
    // rfind(prefix, 0) == 0 is a starts-with test; the boundary after it is not checked.
    EXPECT_EQ(request.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    // The server puts text fields and files alike into one multimap keyed by part name, so the two
    // "Images" parts both stay.
    EXPECT_EQ(request.files.count("Images"), 2u);
    // find()->second assumes the part is there; an earlier count or field check is what shows a
    // name arrived.
    auto field = [&](const std::string& name) { return request.files.find(name)->second; };
    EXPECT_EQ(field("AreaID").content, "7");
    EXPECT_EQ(field("Content").content, "内容 & =");
    EXPECT_EQ(field("image").filename, "fuck.png");
    EXPECT_EQ(field("image").content_type, "image/png");
    EXPECT_EQ(field("image").content, png.toStdString());
    auto images = request.files.equal_range("Images");
    std::vector<std::pair<std::string, std::string>> seen;
    for (auto it = images.first; it != images.second; ++it) {
        EXPECT_EQ(it->second.content_type, "image/jpeg");
        seen.emplace_back(it->second.filename, it->second.content);
    }
    // Parts with the same name keep the order in which they were passed.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"照片.jpg", "jpeg-1"},
                                                                      {"b.jpg", "jpeg-2"}}));
    // Fields in sorted order, then the files in the order given.
    const std::string body = task->originalRequest().body.toStdString();
    EXPECT_LT(body.find("name=\"AreaID\""), body.find("name=\"Content\""));
    EXPECT_LT(body.find("name=\"Content\""), body.find("name=\"image\""));
    EXPECT_LT(body.find("jpeg-1"), body.find("jpeg-2"));
}

TEST_F(HttpClient, StatusOutside2xxFailsAndKeepsTheBodyInTheError) {
    // The route takes its status and body from the query, so one handler covers every case below.
    server.server().Get("/fail", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.get_param_value("status"));
        if (req.has_param("body")) res.set_content(req.get_param_value("body"), "text/html");
    });
    server.server().Get("/empty",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.start();

    struct Case {
        int status;
        QString body;
    };
    // Includes 304, so anything outside 2xx fails, redirect-class codes too; the 500 case carries
    // a JSON body and 404 and 304 carry none.
    for (const Case& c :
         {Case{500, QStringLiteral("{\"Status\":3,\"Msg\":\"出错了\"}")}, Case{400, "bad"},
          Case{404, QString()}, Case{401, "denied"}, Case{304, QString()}, Case{503, "busy"}}) {
        SCOPED_TRACE(c.status);
        QVariantMap parameters{{"status", c.status}};
        // isNull, not isEmpty, decides whether a body parameter is sent; a null body is then
        // compared as an empty byte array.
        if (!c.body.isNull()) parameters.insert("body", c.body);
        Outcome outcome;
        auto task = HTTPSessionManager().GET(server.url("/fail"), parameters, outcome.success(),
                                             outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, kHTTPResponseSerializerErrorDomain);
        EXPECT_EQ(outcome.error->code, kUnacceptableStatusCode);
        // The error carries the failing reply's raw body and status in userInfo, so callers can
        // still read a server message on a failed status.
        EXPECT_EQ(outcome.error->userInfo.value(kFailingResponseDataKey).toByteArray(),
                  c.body.toUtf8());
        EXPECT_EQ(outcome.error->userInfo.value(kFailingResponseStatusKey).toInt(), c.status);
        EXPECT_EQ(task->response().statusCode, c.status);
        // The task keeps the same error that its failure callback received.
        EXPECT_EQ(task->error(), outcome.error);
    }

    // 204 with no body is a success: the success callback gets an empty body and not an error.
    Outcome empty;
    auto task =
        HTTPSessionManager().GET(server.url("/empty"), {}, empty.success(), empty.failure());
    ASSERT_TRUE(empty.wait());
    ASSERT_FALSE(empty.error);
    EXPECT_TRUE(empty.body->isEmpty());
    EXPECT_EQ(task->response().statusCode, 204);
}

TEST_F(HttpClient, AReplacedSerializerDecidesTheOutcome) {
    server.server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Trace", "t-1");
        res.set_content("{\"Status\":0}", "application/json; charset=utf-8");
    });
    server.start();

    // Fails a 200 reply and hands over a body of its own.
    struct Strict : ResponseSerializer {
        HTTPResponse seen;
        // Any error the serializer sets turns even a 200 into a failure, and its own body and
        // error reach the failure callback unchanged.
        QByteArray responseObject(const HTTPResponse& response, const QByteArray& body,
                                  std::optional<Error>& error) override {
            seen = response;
            error = Error(QStringLiteral("拒绝"), 7, {{"body", body}});
            return "replaced";
        }
    };
    auto strict = std::make_shared<Strict>();
    HTTPSessionManager manager;
    manager.setResponseSerializer(strict);
    Outcome outcome;
    manager.GET(server.url("/json"), {}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, QStringLiteral("拒绝"));
    EXPECT_EQ(outcome.error->code, 7);
    EXPECT_EQ(outcome.error->userInfo.value("body").toByteArray(), "{\"Status\":0}");
    EXPECT_EQ(strict->seen.statusCode, 200);
    EXPECT_EQ(strict->seen.headerValue("x-trace"), "t-1");
    // Header lookup ignores case, and mimeType() drops parameters, so "application/json;
    // charset=utf-8" gives "application/json".
    EXPECT_EQ(strict->seen.mimeType(), "application/json");
}

TEST_F(HttpClient, TransportFailuresCarryThePlatformsURLErrorCodes) {
    // A server that accepts and hangs up without a word.
    QTcpServer hangUp;
    // Port 0 lets the system pick a free port; this server reads each request and then closes, so
    // the client gets no reply on an open connection.
    ASSERT_TRUE(hangUp.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&hangUp, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = hangUp.nextPendingConnection()) {
            // The socket is the connection's context object, so the slot goes away with the socket
            // once deleteLater() frees it.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->close();
                socket->deleteLater();
            });
        }
    });
    // A loopback port with nothing listening, so connecting is refused.
    const int refused = zt::test::closedLoopbackPort();

    struct Case {
        QString url;
        qint64 code;
    };
    // The first two fail in transport; the rest are rejected before anything is sent: relative
    // addresses, an unsupported scheme and a missing host give UnsupportedURL, while an empty
    // string or an unclosed IPv6 bracket gives BadURL.
    const std::vector<Case> cases = {
        {QStringLiteral("http://127.0.0.1:%1/Init").arg(refused), URLError::CannotConnectToHost},
        {QStringLiteral("http://127.0.0.1:%1/Init").arg(hangUp.serverPort()),
         URLError::NetworkConnectionLost},
        {"/Init", URLError::UnsupportedURL},  // before the base address is known
        {"(null)/Init", URLError::UnsupportedURL},
        {"ftp://127.0.0.1/file", URLError::UnsupportedURL},
        {"http://", URLError::UnsupportedURL},
        {"", URLError::BadURL},
        {"http://[::1/Init", URLError::BadURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        for (bool post : {false, true}) {
            Outcome outcome;
            HTTPSessionManager manager;
            auto task = post ? manager.POST(c.url, {{"a", 1}}, outcome.success(), outcome.failure())
                             : manager.GET(c.url, {}, outcome.success(), outcome.failure());
            // Even an address refused at once fails later and not inside GET/POST, so callers can
            // rely on the call returning first.
            EXPECT_EQ(outcome.calls, 0) << "never inside the call";
            ASSERT_TRUE(outcome.wait());
            EXPECT_EQ(outcome.calls, 1);
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->domain, kURLErrorDomain);
            EXPECT_EQ(outcome.error->code, c.code);
            EXPECT_EQ(outcome.error->userInfo.value(kLocalizedDescriptionKey).toString(),
                      outcome.error->localizedDescription());
            // A transport failure still ends the task Completed, with status 0 since no HTTP reply
            // came.
            EXPECT_EQ(task->state(), DataTask::State::Completed);
            EXPECT_EQ(task->response().statusCode, 0);
        }
    }
}

// A server on a loopback port that reads each request whole (headers and the body its
// Content-Length names) and hands it to request() with the number of the connection that
// carried it (numbered as they came).
// A reply's end comes in a turn of the event loop of its own; what that turn handles after it (a
// frame already asked for) must not come between the reply and its callback.
TEST_F(HttpClient, AReplyIsToldInTheTurnItEndsAheadOfAFrameAlreadyAskedFor) {
    echoServer();
    // Each paint adds "frame" to the shared list, so paints and reply callbacks are recorded in
    // one order.
    struct Frame : QWidget {
        QStringList* order = nullptr;
        void paintEvent(QPaintEvent*) override { *order << "frame"; }
    };
    QStringList order;
    Frame frame;
    frame.order = &order;
    frame.resize(40, 40);
    frame.show();
    // The first paint comes from show(); after it is seen the list is cleared, so only the paint
    // asked for by update() is counted.
    ASSERT_TRUE(waitFor([&] { return !order.isEmpty(); }, 5000));
    order.clear();

    HTTPSessionManager manager;
    auto task = manager.GET(
        server.url("/echo"), {},
        [&](const std::shared_ptr<DataTask>&, const QByteArray&) { order << "reply"; },
        [&](const std::shared_ptr<DataTask>&, const Error&) { order << "failure"; });
    // The main thread is busy while the reply comes in; then a frame is asked for, and both wait
    // for the same turn.
    dispatch::main([&] {
        // The main thread sleeps while the reply arrives on the network side, then asks for a
        // paint; both wait for the same later turn, and the reply's callback must come first.
        QThread::msleep(300);
        frame.update();
    });
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(), "reply frame");
}

// Numbers each accepted connection from 0 in the order accepted and keeps a byte buffer per
// socket, so a request split over several reads is handled only once it is whole.
class RawServer {
public:
    RawServer() {
        // Port 0 lets the system choose; url() reads the chosen port back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Taken at accept time, so every request on one socket reports the same number.
                const int number = connections++;
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, number] { read(socket, number); });
            }
        });
    }
    virtual ~RawServer() = default;
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    int connections = 0;

protected:
    virtual void request(QTcpSocket* socket, int connection) = 0;
    // Drops the socket's buffer before the socket is deleted, so the hash keeps no bytes under a
    // pointer to a freed object that a later socket could reuse.
    void forget(QTcpSocket* socket) { buffers_.remove(socket); }

private:
    // Returns early until the blank line that ends the headers and all Content-Length bytes are
    // in.
    void read(QTcpSocket* socket, int connection) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        qsizetype length = 0;
        for (const QByteArray& line : buffer.left(headerEnd).split('\n')) {
            // Lines still end in "\r" after the split on "\n"; mid(15) skips "content-length:" (15
            // characters) and trimmed() drops the spaces and "\r" around the number.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // For example, headers ending at index 100 with Content-Length 3 need 100 + 4 + 3 = 107
        // bytes before the request counts.
        if (buffer.size() < headerEnd + 4 + length) return;
        // Consumed bytes are removed, so the next request on a kept-alive connection starts at the
        // front of the buffer.
        buffer.remove(0, headerEnd + 4 + length);
        request(socket, connection);
    }
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// Closes the connection without a word once a request is in: the service has the request, the
// client no reply.
class ReadThenHangUp : public RawServer {
public:
    // Counts requests received whole; the test sets it to 0 before each case.
    int requests = 0;

protected:
    // The request counts as received before the close, so the service has it while the client sees
    // only a dropped connection.
    void request(QTcpSocket* socket, int) override {
        ++requests;
        forget(socket);
        socket->close();
        socket->deleteLater();
    }
};

// Answers each request with "ok" and tells which connection carried it.
class CountingConnections : public RawServer {
public:
    QList<int> carriedBy;  // per request, the connection's number

protected:
    void request(QTcpSocket* socket, int connection) override {
        carriedBy << connection;
        // A complete reply with a Content-Length and no close leaves the connection open to carry
        // another request.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok");
    }
};

// A connection opened ahead is there before the request, carries the next request sent at most
// once to its origin and no other: the one after opens its own, as does one to another origin.
TEST_F(HttpClient, ARequestSentOnceTakesTheConnectionOpenedAheadForItsOrigin) {
    CountingConnections service;
    CountingConnections elsewhere;
    // Opens a connection ahead of any request; the test waits until the service has accepted it
    // and has no request yet.
    DataTask::prepareConnection(QUrl(service.url("/api/Version")));
    ASSERT_TRUE(waitFor([&] { return service.connections == 1; }));
    EXPECT_TRUE(service.carriedBy.isEmpty());

    HTTPSessionManager manager;
    Outcome other, first, second;
    // A request to another origin goes first and must not take the connection opened for the
    // service.
    manager.POST(elsewhere.url("/api/Init"), {}, other.success(), other.failure());
    ASSERT_TRUE(other.wait());
    manager.POST(service.url("/api/Init"), {{"a", "1"}}, first.success(), first.failure());
    ASSERT_TRUE(first.wait());
    // The second POST to the same origin opens a connection of its own and does not reuse
    // connection 0, which is still open.
    manager.POST(service.url("/api/Init"), {}, second.success(), second.failure());
    ASSERT_TRUE(second.wait());
    EXPECT_EQ(first.body, QByteArray("ok"));
    EXPECT_EQ(second.body, QByteArray("ok"));
    // Connection 0 carries the first POST and connection 1 the second; two connections in all.
    EXPECT_EQ(service.carriedBy, (QList<int>{0, 1}));
    EXPECT_EQ(service.connections, 2);
    EXPECT_EQ(elsewhere.carriedBy, (QList<int>{0}));
}

TEST_F(HttpClient, ARequestThatChangesSomethingReachesTheServerOnceWhenItsConnectionDrops) {
    ReadThenHangUp service;
    // A 300000-byte photo makes the multipart body span several reads, which exercises RawServer's
    // buffering up to Content-Length.
    const QList<MultipartFile> photos = {
        {"Images", "a.jpg", "image/jpeg", QByteArray(300000, 'j')}};
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DataTask>(Outcome&)> send;
        bool once;  // else Qt may send it again
    };
    const std::vector<Case> cases = {
        {"POST",
         [&](Outcome& o) {
             return HTTPSessionManager().POST(service.url("/TopicComment"), {{"Content", "hi"}},
                                              o.success(), o.failure());
         },
         true},
        {"POST without parameters",
         [&](Outcome& o) {
             return HTTPSessionManager().POST(service.url("/Init"), {}, o.success(), o.failure());
         },
         true},
        {"PUT",
         [&](Outcome& o) {
             return HTTPSessionManager().PUT(service.url("/OtherRecord"), {{"id", 1}}, o.success(),
                                             o.failure());
         },
         true},
        {"multipart POST",
         [&](Outcome& o) {
             return HTTPSessionManager().POST(service.url("/Topic"), {{"Content", "t"}}, photos,
                                              o.success(), o.failure());
         },
         true},
        {"GET",
         [&](Outcome& o) {
             return HTTPSessionManager().GET(service.url("/GetTopicList"), {}, o.success(),
                                             o.failure());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case so each case counts only its own arrivals.
        service.requests = 0;
        Outcome outcome;
        c.send(outcome);
        // Qt sends again before it reports a failure: once this arrives, all has been sent.
        ASSERT_TRUE(outcome.wait(10000));
        // POST, PUT and multipart must arrive exactly once; a GET may arrive more than once but
        // must arrive.
        if (c.once) {
            EXPECT_EQ(service.requests, 1);
        } else {
            EXPECT_GE(service.requests, 1);
        }
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, kURLErrorDomain);
        EXPECT_EQ(outcome.code(), URLError::NetworkConnectionLost);
        // Checks the localized text that the error carries for a lost connection.
        EXPECT_EQ(outcome.error->localizedDescription(), QStringLiteral("网络连接已中断。"));
    }
}

TEST_F(HttpClient, RedirectsAreFollowedOnTheirOwnOriginOnlyWithTheirHeaders) {
    // A second server on another port is another origin; it must never receive a request.
    LoopbackServer other;
    auto ok = [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    };
    other.server().Get("/echo", ok);
    other.server().Post("/echo", ok);
    other.start();
    // Builds a 302 handler pointing at the given Location, relative for "/here" and absolute to
    // the other server for "/away".
    auto moveTo = [](const std::string& location) {
        return [location](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", location);
        };
    };
    const std::string away = other.url("/echo").toStdString();
    server.server().Get("/here", moveTo("/echo"));
    server.server().Post("/here", moveTo("/echo"));
    server.server().Get("/away", moveTo(away));
    server.server().Post("/away", moveTo(away));
    // Registers "/echo" and starts the server after the redirect routes are in place.
    echoServer();

    struct Case {
        const char* name;
        bool post;
        QString path;
        bool followed;
        // Cases take {"a", 1} unless they give their own; the third passes {} to check a POST
        // without a body.
        QVariantMap parameters = {{"a", 1}};
    };
    const std::vector<Case> cases = {
        {"GET on its origin", false, "/here", true},
        {"POST on its origin becomes a GET", true, "/here", true},
        {"POST without parameters on its origin becomes a GET", true, "/here", true, {}},
        {"GET to another host", false, "/away", false},
        {"POST to another host", true, "/away", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = server.requestCount();
        HTTPSessionManager manager;
        manager.setValueForHTTPHeaderField("sid-1", "SID");
        Outcome outcome;
        if (c.post) {
            manager.POST(server.url(c.path), c.parameters, outcome.success(), outcome.failure());
        } else {
            manager.GET(server.url(c.path), {}, outcome.success(), outcome.failure());
        }
        ASSERT_TRUE(outcome.wait());
        // A redirect to another host is refused without contacting it.
        EXPECT_EQ(other.requestCount(), 0u) << "another host never hears of it";
        if (c.followed) {
            ASSERT_FALSE(outcome.error) << outcome.error->debugString().toStdString();
            EXPECT_EQ(outcome.body, QByteArray("ok"));
            const auto requests = server.requests();
            // A followed redirect adds exactly two requests: the original and a GET of "/echo"
            // that keeps the session header.
            ASSERT_EQ(requests.size(), before + 2);
            EXPECT_EQ(requests.back().method, "GET");
            EXPECT_EQ(requests.back().path, "/echo");
            EXPECT_EQ(requests.back().header("SID"), "sid-1");
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->domain, kURLErrorDomain);
            // An unfollowed redirect to another origin fails as an invalid reply, with its
            // localized text.
            EXPECT_EQ(outcome.code(), URLError::BadServerResponse);
            EXPECT_EQ(outcome.error->localizedDescription(), QStringLiteral("服务器的响应无效。"));
        }
    }
}

// A 307 or 308 asks for the same request again, body and all; one sent at most once is not
// sent again, and the reply is no usable answer: nothing was lost on the way.
TEST_F(HttpClient, A307Or308AnsweringARequestSentOnceIsAnInvalidReply) {
    // Replies with the status named in the query and a Location on the same server.
    server.server().Post("/moved", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.get_param_value("status"));
        res.set_header("Location", "/echo");
    });
    echoServer();
    for (int status : {307, 308}) {
        for (bool withBody : {true, false}) {
            SCOPED_TRACE(::testing::Message() << status << (withBody ? " with" : " without"));
            // Counted before each case, so a resend of the POST or a fetch of "/echo" would show
            // up as a second request.
            const size_t before = server.requestCount();
            QVariantMap parameters;
            if (withBody) parameters.insert("a", 1);
            Outcome outcome;
            HTTPSessionManager().POST(server.url(QStringLiteral("/moved?status=%1").arg(status)),
                                      parameters, outcome.success(), outcome.failure());
            ASSERT_TRUE(outcome.wait());
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->domain, kURLErrorDomain);
            EXPECT_EQ(outcome.code(), URLError::BadServerResponse);
            EXPECT_EQ(outcome.error->localizedDescription(), QStringLiteral("服务器的响应无效。"));
            // Gives a late resend time to arrive before the count is checked.
            spin(50);
            EXPECT_EQ(server.requestCount(), before + 1) << "sent once, never again";
        }
    }
}

// A reply over the ceiling fails as soon as it is known to be: by its Content-Length before a
// byte of the body is read, by its bytes when it announces none; nothing of it is handed over.
TEST_F(HttpClient, AReplyOverTheCeilingFailsWithoutBeingReadWhole) {
    std::atomic<qint64> sent{0};
    // 64 KiB per write; the provider stops at 1 GiB in all (1 << 30).
    const std::string chunk(64 * 1024, 'x');
    auto endless = [&](size_t, httplib::DataSink& sink) {
        if (sent > (qint64(1) << 30)) return false;  // a client that never stops it: give up
        sent += qint64(chunk.size());
        return sink.write(chunk.data(), chunk.size());
    };
    // "/huge" announces 10 GiB (10 << 30) in its Content-Length, so the client can refuse on the
    // header alone.
    server.server().Get("/huge", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            size_t(10) << 30, "application/json",
            [&](size_t offset, size_t, httplib::DataSink& sink) { return endless(offset, sink); });
    });
    // "/endless" is chunked with no length, so the client can refuse only by counting the bytes it
    // reads.
    server.server().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", endless);
    });
    server.start();
    // The default ceiling is checked before the cases; a ceiling of 0 below means "keep the
    // default".
    EXPECT_EQ(HTTPSessionManager().maximumReplyBytes(),
              HTTPSessionManager::kDefaultMaximumReplyBytes);

    struct Case {
        const char* path;
        qint64 ceiling;
    };
    // The third case lowers the ceiling to 1 MiB to show the limit is the manager's own setting.
    for (const Case& c : {Case{"/huge", 0}, Case{"/endless", 0}, Case{"/endless", 1 << 20}}) {
        SCOPED_TRACE(c.path);
        sent = 0;
        HTTPSessionManager manager;
        if (c.ceiling > 0) manager.setMaximumReplyBytes(c.ceiling);
        Outcome outcome;
        auto task = manager.GET(server.url(c.path), {}, outcome.success(), outcome.failure());
        const bool ended = outcome.wait(10000);
        ASSERT_TRUE(ended) << "server sent " << sent.load();
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(outcome.body);
        EXPECT_EQ(outcome.error->domain, kURLErrorDomain);
        EXPECT_EQ(outcome.code(), URLError::DataLengthExceedsMaximum);
        EXPECT_EQ(outcome.error->localizedDescription(), QStringLiteral("资源超过最大大小。"));
        const qint64 ceiling = manager.maximumReplyBytes();
        // What the server sent must stay under the ceiling plus 16 MiB of slack for buffering;
        // with a 1 MiB ceiling, under 17 MiB.
        EXPECT_LT(sent.load(), ceiling + (qint64(16) << 20)) << "the client stopped reading";
    }
}

// A body the server compresses of its own accord is handed over as it came: inflated, a few
// hundred kilobytes would be far past the ceiling.
TEST_F(HttpClient, ACompressedBodyIsNotInflated) {
    const QByteArray deflated = qCompress(QByteArray(200 << 20, 'x'), 9).mid(4);  // zlib stream
    // Declares the body deflated, as if the server had compressed it unasked, and echoes the
    // client's Accept-Encoding back in X-Asked.
    server.server().Get("/bomb", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Content-Encoding", "deflate");
        res.set_header("X-Asked", req.get_header_value("Accept-Encoding"));
        res.set_content(deflated.toStdString(), "application/json");
    });
    server.start();
    Outcome outcome;
    auto task =
        HTTPSessionManager().GET(server.url("/bomb"), {}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait(10000));
    ASSERT_FALSE(outcome.error) << outcome.error->debugString().toStdString();
    // The body arrives at its compressed size, so it was not expanded to 200 MiB.
    EXPECT_EQ(outcome.body->size(), deflated.size());
    // The client asked for "identity", that is for no compression.
    EXPECT_EQ(task->response().headerValue("X-Asked"), "identity");
}

// The idle time-out restarts with every byte; the deadline of the whole transfer does not.
TEST_F(HttpClient, AReplyThatTricklesFailsAtTheTransferDeadline) {
    std::atomic<bool> done{false};
    server.server().Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            if (done) return false;
            // Sends one byte about every 20 ms, so the connection never stays idle for long.
            server.hold(20);
            return sink.write("x", 1);
        });
    });
    server.start();
    // The installed clock replaces real time for the session's timers; only advance() moves it,
    // and it is removed before the test ends.
    VirtualClock clock;
    Clock::install(&clock);
    HTTPSessionManager manager;
    EXPECT_EQ(manager.transferDeadline(), HTTPSessionManager::kDefaultTransferDeadlineMs);
    // By default the whole-transfer deadline is longer than the idle timeout.
    EXPECT_GT(manager.transferDeadline(), manager.timeoutInterval());
    manager.setTimeoutInterval(0);
    manager.setTransferDeadline(5000);
    Outcome outcome;
    auto task = manager.GET(server.url("/trickle"), {}, outcome.success(), outcome.failure());
    // Waits until the request is in, so the deadline has begun before the clock moves.
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    spin(100);
    // At 4999 ms the task still runs; one more millisecond reaches the 5000 ms deadline and it
    // fails TimedOut.
    clock.advance(4999);
    spin(100);
    EXPECT_EQ(outcome.calls, 0);
    clock.advance(1);
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.code(), URLError::TimedOut);
    // Stops the trickle so the server's handler ends, then restores the real clock.
    done = true;
    Clock::install(nullptr);
}

// Every request of its own method has a connection and a thread of its own; beyond the limit a
// request waits for one in flight to end. Under a low descriptor limit, hundreds started at once
// each end once.
TEST_F(HttpClient, RequestsBeyondTheLimitWaitTheirTurnAndEachEndsOnce) {
    echoServer();
    // The descriptor limit is lowered for this test and restored before any assertion on the
    // outcome.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Counts the descriptors already open from /proc/self/fd, so the new soft limit leaves room
    // for about 250 more.
    const rlim_t open =
        rlim_t(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System).size());
    rlimit low = saved;
    // The soft limit is capped at the hard limit, since setrlimit cannot raise it above that.
    low.rlim_cur = std::min<rlim_t>(saved.rlim_max, open + 250);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

    constexpr int kRequests = 700;
    std::vector<Outcome> outcomes(kRequests);
    std::vector<std::shared_ptr<DataTask>> tasks;
    int most = 0;
    for (int i = 0; i < kRequests; ++i) {
        // The manager is a temporary destroyed at the end of the statement, yet each request is
        // still expected to end.
        tasks.push_back(HTTPSessionManager().POST(server.url("/echo"), {{"n", i}},
                                                  outcomes[i].success(), outcomes[i].failure()));
        // Sampled after each start and again while waiting, to find the highest in-flight count
        // seen.
        most = std::max(most, DataTask::inFlightCount());
    }
    // The last one waits behind the others; cancelling it ends it at once, unsent.
    tasks.back()->cancel();
    const bool allEnded = waitFor(
        [&] {
            most = std::max(most, DataTask::inFlightCount());
            return std::all_of(outcomes.begin(), outcomes.end(),
                               [](const Outcome& o) { return o.calls > 0; });
        },
        60000);
    // Restored before ASSERT_TRUE, so a failed wait does not leave the process with the low limit.
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(allEnded);
    spin(50);
    EXPECT_LE(most, DataTask::kMaxInFlight);
    for (int i = 0; i < kRequests - 1; ++i) {
        ASSERT_EQ(outcomes[i].calls, 1) << i;
        ASSERT_FALSE(outcomes[i].error)
            << i << " " << outcomes[i].error->debugString().toStdString();
    }
    EXPECT_EQ(outcomes.back().code(), URLError::Cancelled);
    // 699 requests reach the server; the cancelled last one never does.
    EXPECT_EQ(server.requestCount(), size_t(kRequests - 1));
    // Once every task has ended, nothing is left in flight.
    EXPECT_EQ(DataTask::inFlightCount(), 0);
}

TEST_F(HttpClient, OfflineSwitchFailsAtOnceWithoutSendingAndLiftsCleanly) {
    echoServer();
    // The forced switch makes the network count as down at once, so the next request fails without
    // being sent.
    ReachabilityMonitor::shared().setForcedNotReachable(true);
    EXPECT_TRUE(ReachabilityMonitor::shared().isNetworkDown());
    Outcome offline;
    HTTPSessionManager().POST(server.url("/echo"), {{"a", 1}}, offline.success(),
                              offline.failure());
    ASSERT_TRUE(offline.wait());
    EXPECT_EQ(offline.error->domain, kURLErrorDomain);
    EXPECT_EQ(offline.code(), URLError::NotConnectedToInternet);
    EXPECT_EQ(offline.error->localizedDescription(), QStringLiteral("似乎已断开与互联网的连接。"));
    // Gives a request that was sent anyway time to arrive before the count is checked.
    spin(50);
    EXPECT_EQ(server.requestCount(), 0u);

    // With the switch lifted, the same request succeeds and reaches the server.
    ReachabilityMonitor::shared().setForcedNotReachable(false);
    Outcome online;
    HTTPSessionManager().POST(server.url("/echo"), {{"a", 1}}, online.success(), online.failure());
    ASSERT_TRUE(online.wait());
    EXPECT_FALSE(online.error);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClient, SlowServerTimesOutWithMinus1001) {
    slowServer();
    server.start();
    HTTPSessionManager manager;
    // The default timeout is 60000 ms; 200 ms lets the ten-second "/slow" time out quickly.
    EXPECT_EQ(manager.timeoutInterval(), 60000);
    manager.setTimeoutInterval(200);
    Outcome outcome;
    auto task = manager.GET(server.url("/slow"), {}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait(5000));
    EXPECT_EQ(outcome.code(), URLError::TimedOut);
    // The task is already Completed while its failure callback runs.
    EXPECT_EQ(outcome.stateInCallback, DataTask::State::Completed);
}

TEST_F(HttpClient, DefaultTimeoutOfSixtySecondsRunsOnThePlatformClock) {
    slowServer();
    server.start();
    VirtualClock clock;
    Clock::install(&clock);
    Outcome outcome;
    HTTPSessionManager().GET(server.url("/slow"), {}, outcome.success(), outcome.failure());
    // Waits until the handler holds the request, then moves the virtual clock to just under 60 s
    // and then one more millisecond.
    ASSERT_TRUE(waitFor([&] { return arrived == 1; }));
    clock.advance(59999);
    spin(50);
    EXPECT_EQ(outcome.calls, 0);
    clock.advance(1);
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.code(), URLError::TimedOut);
    Clock::install(nullptr);
}

TEST_F(HttpClient, CancelFailsWithMinus999AndIsFinal) {
    slowServer();
    echoServer();

    Outcome outcome;
    auto task =
        HTTPSessionManager().GET(server.url("/slow"), {}, outcome.success(), outcome.failure());
    // Running as soon as GET returns.
    EXPECT_EQ(task->state(), DataTask::State::Running);
    ASSERT_TRUE(waitFor([&] { return arrived == 1; }));
    task->cancel();
    // cancel() only marks the task Canceling; the callback follows later, with the task Completed.
    EXPECT_EQ(task->state(), DataTask::State::Canceling);
    EXPECT_EQ(outcome.calls, 0) << "never inside cancel()";
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.code(), URLError::Cancelled);
    EXPECT_EQ(outcome.error->domain, kURLErrorDomain);
    EXPECT_EQ(outcome.stateInCallback, DataTask::State::Completed);
    EXPECT_EQ(task->state(), DataTask::State::Completed);

    // A reply that has arrived but not yet been handed over is cancelled all the same.
    Outcome raced;
    auto racedTask =
        HTTPSessionManager().GET(server.url("/echo"), {}, raced.success(), raced.failure());
    // The echo route answers at once, so once the server has the request the reply is on its way
    // or in hand when cancel() runs.
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    racedTask->cancel();
    ASSERT_TRUE(raced.wait());
    EXPECT_EQ(raced.calls, 1);
    EXPECT_EQ(raced.code(), URLError::Cancelled);

    // Cancelling a completed task changes nothing.
    Outcome done;
    auto doneTask =
        HTTPSessionManager().GET(server.url("/echo"), {}, done.success(), done.failure());
    ASSERT_TRUE(done.wait());
    // cancel() after completion leaves both the state and the recorded success as they were.
    doneTask->cancel();
    spin(20);
    EXPECT_EQ(doneTask->state(), DataTask::State::Completed);
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.error);
}

TEST_F(HttpClient, CallbacksRunOnTheMainThreadAfterTheCallReturns) {
    echoServer();
    Outcome outcome;
    // Set only after GET returns; the callback copies it, so true shows the callback ran after the
    // return.
    bool returned = false;
    bool returnedBeforeCallback = false;
    HTTPSessionManager().GET(
        server.url("/echo"), {},
        [&](const std::shared_ptr<DataTask>& task, const QByteArray& body) {
            returnedBeforeCallback = returned;
            outcome.success()(task, body);
        },
        outcome.failure());
    returned = true;
    ASSERT_TRUE(outcome.wait());
    EXPECT_TRUE(returnedBeforeCallback);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.stateInCallback, DataTask::State::Completed);

    // A request made on another thread is carried over to the main thread.
    Outcome fromWorker;
    // The request is made on a plain std::thread that ends before the wait; its callbacks still
    // run on the main thread.
    std::thread worker([&] {
        HTTPSessionManager().GET(server.url("/echo"), {}, fromWorker.success(),
                                 fromWorker.failure());
    });
    worker.join();
    ASSERT_TRUE(fromWorker.wait());
    EXPECT_FALSE(fromWorker.error);
    EXPECT_TRUE(fromWorker.onMainThread);
}

TEST_F(HttpClient, CookiesTravelBothWaysThroughTheSharedStore) {
    server.server().Get("/set", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "Server=s1; Path=/");
        res.set_content("ok", "text/plain");
    });
    server.server().Get("/read", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    server.start();
    HTTPCookieStorage& store = HTTPCookieStorage::shared();
    QNetworkCookie sid("SID", "abc");
    sid.setDomain("127.0.0.1");
    sid.setPath("/");
    store.setCookie(sid);

    Outcome set, read;
    // The reply's Set-Cookie goes into the shared store, and "/read" echoes the Cookie header it
    // gets.
    HTTPSessionManager().GET(server.url("/set"), {}, set.success(), set.failure());
    ASSERT_TRUE(set.wait());
    HTTPSessionManager().GET(server.url("/read"), {}, read.success(), read.failure());
    ASSERT_TRUE(read.wait());
    ASSERT_TRUE(read.body);
    // Both the cookie set by hand and the one set by the server travel back on the next request.
    EXPECT_TRUE(read.body->contains("SID=abc")) << read.body->toStdString();
    EXPECT_TRUE(read.body->contains("Server=s1")) << read.body->toStdString();
}

TEST(HTTPCookieStorage, ReplacesTheSameNameDomainAndPathAndReportsChanges) {
    HTTPCookieStorage& store = HTTPCookieStorage::shared();
    // The store is shared by the whole process: each run of this test uses domains of its own.
    static int run = 0;
    const QString campus = QStringLiteral("campus%1.test").arg(++run);
    const QString elsewhere = QStringLiteral("elsewhere%1.test").arg(run);
    // The spies are attached before the first set, so every add and removal in this test is
    // counted.
    QSignalSpy added(&store, &HTTPCookieStorage::cookieAdded);
    QSignalSpy removed(&store, &HTTPCookieStorage::cookieRemoved);
    auto cookie = [](const QByteArray& value, const QString& domain, const QString& path) {
        QNetworkCookie c("SID", value);
        c.setDomain(domain);
        c.setPath(path);
        return c;
    };
    store.setCookie(cookie("one", "." + campus, "/"));
    // Same name, domain and path as "one": it replaces it, which counts as one addition and one
    // removal.
    store.setCookie(cookie("two", "." + campus, "/"));
    // A different path or domain makes a separate cookie, so three of ours remain.
    store.setCookie(cookie("other-path", "." + campus, "/pay"));
    store.setCookie(cookie("other-domain", "." + elsewhere, "/"));

    const auto ours = [&] {
        QStringList values;
        for (const QNetworkCookie& c : store.cookies()) {
            if (c.domain() == "." + campus || c.domain() == "." + elsewhere) {
                values << QString::fromUtf8(c.value());
            }
        }
        values.sort();
        return values;
    };
    // ours() keeps only this run's domains, since the shared store may hold cookies from other
    // tests.
    EXPECT_EQ(ours(), (QStringList{"other-domain", "other-path", "two"}));
    EXPECT_EQ(added.count(), 4);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).value<QNetworkCookie>().value(), "one");

    // A leading-dot domain covers the domain and every host under it.
    const auto forURL = [&](const QString& url) {
        QStringList v;
        for (const QNetworkCookie& c : store.cookiesForURL(QUrl(url))) {
            v << QString::fromUtf8(c.value());
        }
        v.sort();
        return v;
    };
    // "/Init" does not lie under "/pay", so a subdomain host gets only "two".
    EXPECT_EQ(forURL("http://api." + campus + "/Init"), QStringList{"two"});
    // A path under "/pay" matches both the "/" cookie and the "/pay" cookie.
    EXPECT_EQ(forURL("http://" + campus + "/pay/Require"), (QStringList{"other-path", "two"}));
    EXPECT_TRUE(forURL("http://campus.example/").isEmpty());

    // An expired cookie removes its namesake.
    QNetworkCookie expired = cookie("", "." + campus, "/pay");
    // Expired as of yesterday, with the same name, domain and path as "other-path", so setting it
    // deletes that cookie and adds nothing.
    expired.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
    store.setCookie(expired);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(ours(), (QStringList{"other-domain", "two"}));
}

TEST(ReachabilityMonitor, ReportsOnEveryStartAndEveryChangeOnTheMainThread) {
    ReachabilityMonitor& monitor = ReachabilityMonitor::shared();
    std::vector<ReachabilityMonitor::Status> reports;
    bool onMain = true;
    // Reports go to this handler and to the statusReported signal.
    monitor.setReachabilityStatusChangeHandler([&](ReachabilityMonitor::Status status) {
        reports.push_back(status);
        onMain = onMain && dispatch::isMainThread();
    });
    QSignalSpy signal(&monitor, &ReachabilityMonitor::statusReported);

    monitor.startMonitoring();
    // The first report is queued, not delivered inside startMonitoring().
    EXPECT_TRUE(reports.empty()) << "the first report is queued";
    ASSERT_TRUE(waitFor([&] { return reports.size() == 1; }));
    spin(50);
    ASSERT_EQ(reports.size(), 1u);
    const ReachabilityMonitor::Status first = reports[0];
    EXPECT_EQ(first, monitor.status());
    // The test expects a reachable network on the test machine.
    EXPECT_NE(first, ReachabilityMonitor::Status::NotReachable);

    // Starting again reports the current status again, though nothing changed.
    monitor.startMonitoring();
    // A second start repeats the report with the same status.
    ASSERT_TRUE(waitFor([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports[1], first);

    // Forcing not-reachable and lifting it again each produce one report: NotReachable, then the
    // first status.
    monitor.setForcedNotReachable(true);
    ASSERT_TRUE(waitFor([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports[2], ReachabilityMonitor::Status::NotReachable);
    monitor.setForcedNotReachable(false);
    ASSERT_TRUE(waitFor([&] { return reports.size() == 4; }));
    EXPECT_EQ(reports[3], first);

    // A second handler replaces the first; a stop drops the start report still queued.
    int replaced = 0;
    // Replaces the first handler, so reports stays at 4 from here on.
    monitor.setReachabilityStatusChangeHandler([&](ReachabilityMonitor::Status) { ++replaced; });
    monitor.startMonitoring();
    // The stop drops the start report still queued, and the change forced while stopped is not
    // reported.
    monitor.stopMonitoring();
    monitor.setForcedNotReachable(true);
    spin(50);
    EXPECT_EQ(replaced, 0);
    monitor.setForcedNotReachable(false);
    monitor.startMonitoring();
    ASSERT_TRUE(waitFor([&] { return replaced == 1; }));
    spin(50);
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_EQ(replaced, 1);
    // Five signals in all: four to the first handler and one to the second; the dropped report and
    // the changes while stopped emit nothing.
    EXPECT_EQ(signal.count(), 5);
    EXPECT_TRUE(onMain);
    // Stops and clears the handler, whose lambdas hold references to this test's locals, before
    // they go away.
    monitor.stopMonitoring();
    monitor.setReachabilityStatusChangeHandler({});
}

TEST(ReachabilityMonitor, AHeldJudgementAsksOnceForTheStartAndRunsWhenItComesWhileItsOwnerIsThere) {
    ReachabilityMonitor& monitor = ReachabilityMonitor::shared();
    // reset() returns the shared monitor to a fresh state so the held-judgement rules start clean.
    monitor.reset();
    QObject owner;
    int wanted = 0;
    QStringList judged;
    // Registers the ask for a start; nothing is asked until a judgement is actually wanted.
    monitor.holdJudgementsUntilStarted(&owner, [&] { ++wanted; });
    EXPECT_EQ(wanted, 0) << "nothing asked for yet";

    // The first whenKnown() before any start asks once; later ones only queue.
    monitor.whenKnown(&owner, [&] { judged << "first"; });
    monitor.whenKnown(&owner, [&] { judged << "second"; });
    {
        // A judgement whose owner is destroyed before the start is dropped and never runs.
        QObject gone;
        monitor.whenKnown(&gone, [&] { judged << "of an owner gone"; });
    }
    EXPECT_EQ(wanted, 1);
    EXPECT_TRUE(judged.isEmpty());

    // The start runs the queued judgements at once, in the order given, before startMonitoring()
    // returns.
    monitor.startMonitoring();
    EXPECT_EQ(judged, (QStringList{"first", "second"}));
    // After the start, whenKnown() runs the callback straight away.
    monitor.whenKnown(&owner, [&] { judged << "after"; });
    EXPECT_EQ(judged.last(), "after");
    EXPECT_EQ(wanted, 1);

    // A start that comes first leaves nothing to ask for.
    monitor.reset();
    // A start that comes before any judgement means the ask is never made; wanted stays 1.
    monitor.holdJudgementsUntilStarted(&owner, [&] { ++wanted; });
    monitor.startMonitoring();
    monitor.whenKnown(&owner, [&] { judged << "started"; });
    EXPECT_EQ(wanted, 1);
    EXPECT_EQ(judged.last(), "started");

    // An application gone before its first judgement is not asked to start the monitor.
    monitor.reset();
    {
        // The ask's owner is destroyed before any judgement, so the ask is never made, and the
        // judgement stays queued until reset().
        QObject application;
        monitor.holdJudgementsUntilStarted(&application, [&] { ++wanted; });
    }
    monitor.whenKnown(&owner, [&] { judged << "held"; });
    EXPECT_EQ(wanted, 1);
    monitor.reset();
    EXPECT_EQ(judged.last(), "held") << "the reset makes the judgements still waiting";
}
