// The stand-in service as tests and runs rely on it: the Version and Init replies, sessions
// resumed by "SID", scripted replies and the record of received requests.

#include <arpa/inet.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

using zt::test::StandIn;

namespace {

// A failed request (no reply) and a body that is not a JSON object both give an empty object, so
// chained value() calls read their defaults.
QJsonObject objectOf(const httplib::Result& r) {
    return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
}

// The "SID" header is added only for a non-empty sid, so the default call asks for a new session
// rather than resuming one.
httplib::Result init(httplib::Client& c, const std::string& sid = {},
                     const httplib::Params& form = {}) {
    httplib::Headers headers;
    if (!sid.empty()) headers.emplace("SID", sid);
    return c.Post("/api/Init", headers, form);
}

}  // namespace

TEST(StandIn, VersionAndInitAnswerWithTheirKeys) {
    StandIn s;
    ASSERT_TRUE(s.isRunning());
    httplib::Client c("127.0.0.1", s.port());

    // While the lastVersion knob is unset, the version asked in the query (2.1) comes back as
    // LastVersion, and BaseAddress is the service's base URL plus "/api".
    httplib::Result v = c.Get("/api/Version?Version=2.1");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->status, 200);
    QJsonObject version = objectOf(v);
    EXPECT_EQ(version.value("BaseAddress").toString(), s.baseUrl() + "/api");
    EXPECT_DOUBLE_EQ(version.value("LastVersion").toDouble(), 2.1);
    EXPECT_DOUBLE_EQ(version.value("MinVersion").toDouble(), 1.0);
    EXPECT_TRUE(version.value("UpdateAddress").isString());

    // Once set, the knob wins over the query: Version=2 is asked and 3.5 is answered. An unknown
    // knob is reported as a non-fatal gtest failure mentioning "unknown knob", which
    // EXPECT_NONFATAL_FAILURE catches so the test itself passes.
    s.set("lastVersion", 3.5);
    EXPECT_DOUBLE_EQ(objectOf(c.Get("/api/Version?Version=2")).value("LastVersion").toDouble(),
                     3.5);
    EXPECT_NONFATAL_FAILURE(s.set("noSuchKnob", 1), "unknown knob");

    // A fresh Init with no SID: Status 0, a new non-empty SessionID, Logon false and no Account
    // key, as no one is signed in.
    httplib::Result i = init(c);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->status, 200);
    EXPECT_NE(i->get_header_value("Content-Type").find("application/json"), std::string::npos);
    const QJsonObject context = objectOf(i);
    for (const char* key :
         {"SessionID", "Logon", "SchoolSSID", "UnicomSSID", "AboutAddress", "AgreementAddress",
          "SchoolWIFIGuideAddress", "UnicomWIFIGuideAddress", "Status", "Msg"})
        EXPECT_TRUE(context.contains(key)) << key;
    EXPECT_EQ(context.value("Status").toInt(-1), 0);
    EXPECT_FALSE(context.value("SessionID").toString().isEmpty());
    EXPECT_FALSE(context.value("Logon").toBool(true));
    EXPECT_FALSE(context.contains("Account"));
    EXPECT_EQ(context.value("AboutAddress").toString(),
              QStringLiteral("http://www.campus.test:%1/web/about").arg(s.port()));

    // Operations answer only their own methods.
    httplib::Result wrongMethod = c.Get("/api/Init");
    ASSERT_TRUE(wrongMethod);
    EXPECT_EQ(wrongMethod->status, 405);
}

TEST(StandIn, CommandLineNamesTheHostsAndSetsKnobs) {
    // --announce replaces the host in BaseAddress and --web-host the host of page addresses, both
    // keeping the listening port; each --set name=value applies a knob at start.
    StandIn s({}, {"--announce", "api.campus.test", "--web-host", "pages.campus.test", "--set",
                   "minVersion=2", "--set", "schoolSSID=SCHOOL-X"});
    ASSERT_TRUE(s.isRunning());
    httplib::Client c("127.0.0.1", s.port());
    const QJsonObject version = objectOf(c.Get("/api/Version?Version=2.1"));
    EXPECT_EQ(version.value("BaseAddress").toString(),
              QStringLiteral("http://api.campus.test:%1/api").arg(s.port()));
    EXPECT_DOUBLE_EQ(version.value("MinVersion").toDouble(), 2.0);
    const QJsonObject context = objectOf(init(c));
    EXPECT_EQ(context.value("SchoolSSID").toString(), "SCHOOL-X");
    EXPECT_TRUE(context.value("UnicomWIFIGuideAddress")
                    .toString()
                    .startsWith(QStringLiteral("http://pages.campus.test:%1/").arg(s.port())));
}

TEST(StandIn, InitResumesTheSessionItsSidNames) {
    // The inner block destroys the first service before the second starts on the same folder, so
    // whatever survives must have been stored there.
    QTemporaryDir data;
    std::string sid;
    {
        StandIn s(data.path());
        ASSERT_TRUE(s.isRunning());
        httplib::Client c("127.0.0.1", s.port());
        sid = objectOf(init(c)).value("SessionID").toString().toStdString();
        ASSERT_FALSE(sid.empty());

        EXPECT_EQ(objectOf(init(c, sid)).value("SessionID").toString().toStdString(), sid);
        // An id the service never handed out gets a new session, not that id.
        const std::string fresh =
            objectOf(init(c, "made-up")).value("SessionID").toString().toStdString();
        EXPECT_NE(fresh, "made-up");
        EXPECT_NE(fresh, sid);

        // signIn binds the session to the sample account; a phone with no account is a non-fatal
        // failure mentioning "no account".
        s.signIn(QString::fromStdString(sid), StandIn::kSamplePhone);
        EXPECT_NONFATAL_FAILURE(s.signIn("other", "19900000000"), "no account");
    }
    // Restarted on the same folder: the session and the sample account are still there.
    StandIn s(data.path());
    ASSERT_TRUE(s.isRunning());
    httplib::Client c("127.0.0.1", s.port());
    // Resuming the stored session after the restart brings back its sign-in: Logon is true and the
    // Account object is present.
    const QJsonObject context = objectOf(init(c, sid));
    EXPECT_EQ(context.value("SessionID").toString().toStdString(), sid);
    EXPECT_TRUE(context.value("Logon").toBool());
    const QJsonObject account = context.value("Account").toObject();
    EXPECT_EQ(account.value("MobilePhone").toString(), StandIn::kSamplePhone);
    EXPECT_FALSE(account.value("AccountID").toString().isEmpty());
    EXPECT_EQ(account.value("Status").toInt(-1), 0);  // the account reads as a reply of its own
    EXPECT_EQ(account.value("RequirePayment").toInt(-1), 0);
}

TEST(StandIn, ScriptedRepliesReplaceTheNextAnswersOfTheirOperation) {
    StandIn s;
    ASSERT_TRUE(s.isRunning());
    httplib::Client c("127.0.0.1", s.port());
    // A 10 s read timeout bounds each request, so a delayed or dropped reply cannot hang the test.
    c.set_read_timeout(10);

    // The scripted status and body are returned byte for byte in place of the operation's normal
    // answer.
    s.script("Init", 500, R"({"Status":7,"Msg":"服务器错误"})");
    httplib::Result failed = init(c);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(QString::fromStdString(failed->body), R"({"Status":7,"Msg":"服务器错误"})");
    httplib::Result next = init(c);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200) << "a script serves one request unless told otherwise";

    // An operation the service does not implement can be scripted too, for several requests.
    s.script("NotAnOperation", 502, "<html>bad gateway</html>", 0, false, 2);
    for (int n = 0; n < 2; ++n) {
        httplib::Result r = c.Post("/api/NotAnOperation", httplib::Params{{"Identity", "x"}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 502);
        EXPECT_EQ(r->body, "<html>bad gateway</html>");
    }
    httplib::Result unscripted = c.Post("/api/NotAnOperation", httplib::Params{});
    ASSERT_TRUE(unscripted);
    EXPECT_EQ(unscripted->status, 404);

    // The fourth argument is a delay in milliseconds: with 400 the reply takes at least 400 ms.
    s.script("Version", 200, "{}", 400);
    QElapsedTimer clock;
    clock.start();
    httplib::Result slow = c.Get("/api/Version?Version=1");
    ASSERT_TRUE(slow);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_EQ(slow->body, "{}");

    // The fifth argument closes the connection instead of replying. The count of 3 covers the 500
    // reply, the plain 200 one and this dropped one. The Init after it shows the script is used
    // up.
    s.script("Init", 200, QString(), 0, /*close=*/true);
    httplib::Result dropped = init(c);
    EXPECT_FALSE(dropped) << "a closed connection gives no reply at all";
    EXPECT_EQ(s.countOf("Init"), 3) << "the dropped request was read and recorded";
    EXPECT_EQ(objectOf(init(c)).value("Status").toInt(-1), 0);

    // The 302 is seen as is, because the client is not set to follow redirects.
    s.redirect("Version", "http://other.test:1/moved");
    httplib::Result moved = c.Get("/api/Version?Version=1");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 302);
    EXPECT_EQ(moved->get_header_value("Location"), "http://other.test:1/moved");
}

TEST(StandIn, AHeldRequestIsAnsweredOnlyOnceReleased) {
    StandIn s;
    ASSERT_TRUE(s.isRunning());
    struct Case {
        // Zero means the held request gets the operation's normal answer; any other value replaces
        // it with that status and body. answered is the status the client should finally see.
        int status;  // 0: the operation answers
        QString body;
        int answered;
    };
    for (const Case& c : {Case{0, QString(), 200}, Case{503, QStringLiteral("later"), 503}}) {
        SCOPED_TRACE(c.status);
        // Both cases share one service, so the record is cleared for countOf to start from zero
        // each time.
        s.resetRequests();
        s.hold("Version", c.status, c.body);
        // The request runs on its own thread so this thread can watch the record while the reply
        // is held. Its 30 s read timeout outlasts the 20 s wait below.
        std::future<httplib::Result> reply = std::async(std::launch::async, [&s] {
            httplib::Client client("127.0.0.1", s.port());
            client.set_read_timeout(30);
            return client.Get("/api/Version?Version=1");
        });
        // The request is recorded while held; wait_for with zero time shows its reply has not yet
        // arrived.
        ASSERT_TRUE(zt::test::waitFor([&] { return s.countOf("Version") == 1; }, 20000));
        EXPECT_EQ(reply.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
            << "answered before its release";
        s.release("Version");
        // get() blocks until the released reply arrives.
        const httplib::Result r = reply.get();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.answered);
        if (c.status == 0) {
            EXPECT_TRUE(objectOf(r).contains("MinVersion")) << r->body;
        } else {
            EXPECT_EQ(QString::fromStdString(r->body), c.body);
        }
    }
}

TEST(StandIn, RecordsRequestsWithTheirFieldsAndLogsNoSecrets) {
    StandIn s;
    ASSERT_TRUE(s.isRunning());
    httplib::Client c("127.0.0.1", s.port());

    // The form value "push 1&2" has a space and an ampersand, so the record and the log must show
    // it decoded as one value.
    ASSERT_TRUE(init(c, "sid-0123456789abcdef", {{"JPustID", "push 1&2"}}));
    ASSERT_TRUE(c.Get("/api/Version?Version=2.1"));
    ASSERT_TRUE(
        c.Post("/api/Login", httplib::Params{{"Identity", StandIn::kSamplePhone},
                                             {"PasswordX", "e14fcd72fc01736928c70c08a0328de5"}}));
    // A plain part and a file part: plain parts go to "form", file parts to "files" with name,
    // filename, content type and size (5 for "12345").
    httplib::MultipartFormDataItems parts{{"Content", "你好", "", ""},
                                          {"Photo", "12345", "a.jpg", "image/jpeg"}};
    ASSERT_TRUE(c.Post("/api/PostTopic", parts));

    // A long url-encoded body is read whole, as the real service does.
    httplib::Result feedback =
        c.Post("/api/Feedback", httplib::Params{{"Content", std::string(20000, 'a')}});
    ASSERT_TRUE(feedback);
    EXPECT_EQ(objectOf(feedback).value("Msg").toString(), "请先登录") << "no session: refused";
    EXPECT_EQ(s.requests("Feedback")
                  .first()
                  .toObject()
                  .value("form")
                  .toObject()
                  .value("Content")
                  .toString()
                  .size(),
              20000);

    // Five requests were sent: Init, Version, Login, PostTopic and Feedback.
    EXPECT_EQ(s.requests().size(), 5);
    ASSERT_EQ(s.countOf("Init"), 1);
    const QJsonObject initRequest = s.requests("Init").first().toObject();
    EXPECT_EQ(initRequest.value("method").toString(), "POST");
    EXPECT_EQ(initRequest.value("path").toString(), "/api/Init");
    EXPECT_EQ(initRequest.value("form").toObject().value("JPustID").toString(), "push 1&2");
    EXPECT_EQ(initRequest.value("headers").toObject().value("SID").toString(),
              "sid-0123456789abcdef");

    EXPECT_EQ(s.requests("Version").first().toObject().value("query").toObject().value("Version"),
              "2.1");

    const QJsonObject topic = s.requests("PostTopic").first().toObject();
    EXPECT_EQ(topic.value("form").toObject().value("Content").toString(), "你好");
    const QJsonObject file = topic.value("files").toArray().first().toObject();
    EXPECT_EQ(file.value("name").toString(), "Photo");
    EXPECT_EQ(file.value("filename").toString(), "a.jpg");
    EXPECT_EQ(file.value("contentType").toString(), "image/jpeg");
    EXPECT_EQ(file.value("size").toInt(), 5);

    // The log shows the Init form but masks the SID header value and the PasswordX field.
    const QString log = s.logText();
    EXPECT_TRUE(log.contains("POST /api/Init")) << log.toStdString();
    EXPECT_TRUE(log.contains("JPustID=push 1&2"));
    EXPECT_FALSE(log.contains("sid-0123456789abcdef")) << "the session id is masked";
    EXPECT_FALSE(log.contains("e14fcd72fc01736928c70c08a0328de5")) << "passwords are masked";

    s.resetRequests();
    EXPECT_EQ(s.countOf("Init"), 0);
    EXPECT_TRUE(s.requests().isEmpty());
}

TEST(StandIn, TheRecordKeepsOnlyTheLatestRequests) {
    // With a cap of 3, five Version requests and one Init make six records; the oldest three
    // (versions 1 to 3) are dropped.
    StandIn s({}, {"--keep-requests", "3"});
    ASSERT_TRUE(s.isRunning());
    httplib::Client c("127.0.0.1", s.port());
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(c.Get(QStringLiteral("/api/Version?Version=%1").arg(i).toStdString()));
    ASSERT_TRUE(init(c));
    // The oldest went first; what is kept is still oldest first, filtered by op as before.
    const QJsonArray kept = s.requests();
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0].toObject().value("query").toObject().value("Version"), "4");
    EXPECT_EQ(kept[1].toObject().value("query").toObject().value("Version"), "5");
    EXPECT_EQ(kept[2].toObject().value("op"), "Init");
    // countOf sees only what is kept: versions 4 and 5.
    EXPECT_EQ(s.countOf("Version"), 2);
    s.resetRequests();
    // After a reset the record starts again from empty.
    ASSERT_TRUE(init(c));
    EXPECT_EQ(s.countOf("Init"), 1);

    // Without the option the record keeps its default, far more than any test reads between
    // two resets.
    StandIn plain;
    ASSERT_TRUE(plain.isRunning());
    httplib::Client p("127.0.0.1", plain.port());
    // Keep-alive reuses one connection for all 1001 requests instead of opening a socket for each.
    p.set_keep_alive(true);
    for (int i = 1; i <= 1001; ++i) ASSERT_TRUE(p.Get("/api/Version?Version=2"));
    // 1001 requests, 1000 kept: the default cap is 1000.
    EXPECT_EQ(plain.countOf("Version"), 1000);

    // A count that is no number is refused at start.
    QProcess bad;
    // The binary is started directly so its exit code can be read; a count that is no number makes
    // it exit with 2.
    bad.start(QStringLiteral(ZT_STANDIN_BINARY),
              {"--data", QDir::tempPath(), "--keep-requests", "many"});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_EQ(bad.exitCode(), 2);
}

TEST(StandIn, ControlCallsRefuseWhatTheyCannotDo) {
    StandIn s;
    ASSERT_TRUE(s.isRunning());
    httplib::Client c("127.0.0.1", s.port());
    struct Case {
        const char* method;
        const char* path;
        const char* body;
        int status;
        const char* error;  // a part of the error text
    };
    // Missing fields and bad values are refused with 400, unknown accounts and unknown calls with
    // 404, and every refusal carries an "error" text checked here by fragment.
    const Case cases[] = {
        {.method = "POST",
         .path = "/__control/script",
         .body = R"({"status":500})",
         .status = 400,
         .error = "\"op\" is required"},
        {.method = "POST",
         .path = "/__control/script",
         .body = R"({"op":"Init","times":0})",
         .status = 400,
         .error = "\"times\" must be at least 1"},
        {.method = "POST",
         .path = "/__control/set",
         .body = "[1]",
         .status = 400,
         .error = "must be a JSON object"},
        {.method = "POST",
         .path = "/__control/set",
         .body = R"({"key":"nope","value":1})",
         .status = 400,
         .error = "unknown knob \"nope\""},
        {.method = "POST",
         .path = "/__control/session",
         .body = "{}",
         .status = 400,
         .error = "\"sid\" is required"},
        {.method = "POST",
         .path = "/__control/session",
         .body = R"({"sid":"s-1","account":"10000000000"})",
         .status = 404,
         .error = "no account with phone 10000000000"},
        {.method = "GET",
         .path = "/__control/script",
         .body = "",
         .status = 404,
         .error = "no control call GET script"},
        {.method = "POST",
         .path = "/__control/nothing",
         .body = "{}",
         .status = 404,
         .error = "no control call POST nothing"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.method) + " " + k.path + " " + k.body);
        // Only GET and POST occur; POST sends the body as JSON.
        httplib::Result r = std::string(k.method) == "GET"
                                ? c.Get(k.path)
                                : c.Post(k.path, k.body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, k.status);
        EXPECT_TRUE(objectOf(r).value("error").toString().contains(QString::fromUtf8(k.error)))
            << r->body;
    }
    // None of the refused calls changed anything.
    EXPECT_EQ(objectOf(init(c)).value("Status").toInt(-1), 0);
}

namespace {

// A client that opens a request and then sends one header line every two seconds, never
// finishing it, until the service answers or hangs up (or 15 s pass). It runs on a thread of its
// own from the moment it is made.
class SlowClient {
public:
    // answer_ is declared before thread_, so it is already constructed when the thread starts and
    // may write to it.
    explicit SlowClient(int port) : thread_([this, port] { run(port); }) {}
    // Joining in the destructor keeps the thread from outliving answer_.
    ~SlowClient() { finish(); }

    // What the service first sent; empty when it sent nothing. Waits for the client to end.
    std::string answer() {
        // Joining before the read makes the thread's write to answer_ visible here.
        finish();
        return answer_;
    }

private:
    void finish() {
        if (thread_.joinable()) thread_.join();
    }
    // Sends only the request line and header lines, never the blank line that ends the headers, so
    // the request can never complete.
    void run(int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            send(fd, "GET /api/Version?Version=1 HTTP/1.1\r\n");
            QElapsedTimer clock;
            clock.start();
            pollfd p{fd, POLLIN, 0};
            // Each poll waits up to 2 s; when nothing arrives another header line is sent, until
            // 15 s pass. Any readable event ends the loop, and a close (recv returns 0) leaves
            // answer_ empty.
            while (clock.elapsed() < 15000) {
                if (::poll(&p, 1, 2000) > 0) {
                    char buffer[512];
                    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                    // Only the first chunk of up to 512 bytes is kept, which is enough for the
                    // status line.
                    if (n > 0) answer_.assign(buffer, size_t(n));
                    break;
                }
                send(fd, "X-Slow: 1\r\n");
            }
        }
        ::close(fd);
    }
    // MSG_NOSIGNAL makes a send on a connection the service has closed fail with an error instead
    // of raising SIGPIPE in the test process.
    static void send(int fd, const char* line) { ::send(fd, line, strlen(line), MSG_NOSIGNAL); }

    std::string answer_;
    std::thread thread_;
};

}  // namespace

TEST(StandIn, SlowClientsStallNoOneAndAreRefused) {
    StandIn s;
    ASSERT_TRUE(s.isRunning());

    // More slow clients than a fixed pool of workers would have.
    std::vector<std::unique_ptr<SlowClient>> slow;
    // All 40 threads start at once and keep their connections open while the requests below run.
    for (int n = 0; n < 40; ++n) slow.push_back(std::make_unique<SlowClient>(s.port()));

    httplib::Client c("127.0.0.1", s.port());
    c.set_connection_timeout(10);
    c.set_read_timeout(10);
    for (int n = 0; n < 10; ++n) {
        // Even n sends Init and odd n sends Version, 300 ms apart; each must get 200 within the 10
        // s timeouts.
        httplib::Result r = n % 2 ? c.Get("/api/Version?Version=1") : init(c);
        ASSERT_TRUE(r) << "request " << n << ": " << httplib::to_string(r.error());
        EXPECT_EQ(r->status, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // A client that stops sending mid-request is refused rather than waited for.
    int refused = 0;
    // rfind with position 0 tests for a prefix, so only answers that start with "HTTP/1.1 400"
    // count.
    for (auto& client : slow) refused += client->answer().rfind("HTTP/1.1 400", 0) == 0;
    EXPECT_EQ(refused, 40);
    // Five is the number of odd-n Version requests in the loop above; none of the slow clients'
    // requests is recorded.
    EXPECT_EQ(s.countOf("Version"), 5) << "the slow clients' requests never came in whole";
}
