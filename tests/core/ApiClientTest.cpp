#include <gtest/gtest.h>

#include <QUrlQuery>

#include "core/Constant.h"
#include "core/api/ZTBaseApiService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTVersion.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/net/ReachabilityMonitor.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

using platform::Error;
using Model = std::shared_ptr<ZTBaseResponseModel>;
using Terms = ZTOperationTerms;

namespace {

// One subscriber's record: ended means an error or a completion arrived, and values may have come
// before either.
struct Outcome {
    std::vector<Model> values;
    std::optional<Error> error;
    bool completed = false;
    bool ended() const { return error || completed; }
};

// Out is captured by reference, so it must outlive the subscription; the returned Disposable lets
// a test drop the subscription early.
platform::Disposable listen(const platform::Signal<Model>& s, Outcome& out) {
    return s.subscribe([&out](const Model& m) { out.values.push_back(m); },
                       [&out](const Error& e) { out.error = e; },
                       [&out]() { out.completed = true; });
}

class ApiClient : public ::testing::Test {
protected:
    void SetUp() override {
        auto version = std::make_shared<ZTVersion>();
        version->baseAddress = standin.baseUrl() + "/api";
        Constant::setGlobalVersion(version);
        Constant::setSessionID(QString());
    }
    void TearDown() override {
        Constant::setGlobalVersion(nullptr);
        platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    }
    // Builds a POST operation named "Probe" with the given form params and terms, and returns its
    // signal.
    platform::Signal<Model> probe(Terms terms = {}, QVariantMap params = {}) {
        return ZTBaseApiService::operation<ZTBaseResponseModel>(
            {ZTHTTPMethod::POST, "Probe", false, params}, terms);
    }
    Outcome run(const platform::Signal<Model>& s) {
        Outcome out;
        listen(s, out);
        // A signal that never ends fails the expectation here once waitFor's default timeout runs
        // out, and the partial outcome is still returned.
        EXPECT_TRUE(zt::test::waitFor([&] { return out.ended(); }));
        return out;
    }
    zt::test::StandIn standin;
};

}  // namespace

// url joins the base address and the name with one slash and trims nothing: a base that already
// ends in "/" gives "//Init", and with no global version the base is empty, so only "/Init"
// remains.
TEST_F(ApiClient, UrlAppendsTheNameAfterOneSlash) {
    EXPECT_EQ(ZTBaseApiService::url("Init"), standin.baseUrl() + "/api/Init");
    auto v = std::make_shared<ZTVersion>();
    v->baseAddress = "http://h/api/";
    Constant::setGlobalVersion(v);
    EXPECT_EQ(ZTBaseApiService::url("Init"), "http://h/api//Init");
    Constant::setGlobalVersion(nullptr);
    EXPECT_EQ(ZTBaseApiService::url("Init"), "/Init");
}

TEST_F(ApiClient, SendsTheSessionHeaderOnlyWhenASessionIdIsStored) {
    standin.script("Probe", 200, R"({"Status":0})", 0, false, 2);
    run(probe());
    Constant::setSessionID("sid-123");
    run(probe());
    const QJsonArray reqs = standin.requests("Probe");
    ASSERT_EQ(reqs.size(), 2);
    // The first request went out before any session ID was stored, so the header must be absent,
    // not merely empty.
    EXPECT_FALSE(reqs[0].toObject()["headers"].toObject().contains("SID"));
    EXPECT_EQ(reqs[1].toObject()["headers"].toObject()["SID"].toString(), "sid-123");
}

TEST_F(ApiClient, ARedirectToAnotherHostIsNotFollowedOneOnTheServiceKeepsTheSession) {
    // The other host: a server of its own on another port, which must never see the session.
    zt::test::LoopbackServer other;
    // ".*" answers every path, so any request that reached this server would be counted below.
    other.server().Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Status":0})", "application/json");
    });
    other.start();
    Constant::setSessionID("sid-redirect");

    // To another host: the operation fails with a readable text, nothing goes there.
    for (const ZTHTTPMethod method : {ZTHTTPMethod::POST, ZTHTTPMethod::GET}) {
        standin.redirect("Probe", other.url("/api/Probe"));
        const Outcome out = run(ZTBaseApiService::operation<ZTBaseResponseModel>(
            {method, "Probe", false, {}}, Terms{}));
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, platform::URLError::BadServerResponse);
        EXPECT_EQ(out.error->localizedDescription(), QStringLiteral("服务器的响应无效。"));
    }
    EXPECT_EQ(other.requestCount(), 0u);

    // On the service itself: followed, with the session.
    standin.redirect("Probe", standin.baseUrl() + "/api/Landed");
    standin.script("Landed", 200, R"({"Status":0})");
    const Outcome out = run(probe());
    ASSERT_FALSE(out.error) << out.error->debugString().toStdString();
    const QJsonArray landed = standin.requests("Landed");
    ASSERT_EQ(landed.size(), 1);
    EXPECT_EQ(landed[0].toObject()["headers"].toObject()["SID"].toString(), "sid-redirect");
}

// Keys go out in byte order, so upper-case "PasswordX" and "Type" come before "a" and "b". "+",
// "@", "&", "=" and space are percent-escaped, and non-ASCII text is sent as UTF-8 escapes.
TEST_F(ApiClient, FormBodyIsSortedAndEscaped) {
    zt::test::LoopbackServer server;
    server.server().Post("/api/Probe", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Status":0})", "application/json");
    });
    server.start();
    auto v = std::make_shared<ZTVersion>();
    v->baseAddress = server.url("/api");
    Constant::setGlobalVersion(v);
    run(probe({}, {{"b", "x&y=z"}, {"PasswordX", "a+b@c"}, {"Type", 1}, {"a", "中 文"}}));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].body,
              "PasswordX=a%2Bb%40c&Type=1&a=%E4%B8%AD%20%E6%96%87&b=x%26y%3Dz");
}

// Failing replies, through the JSON API's reply serializer and the wrapping of failures.
struct FailCase {
    const char* name;
    int status;
    const char* body;
    Terms::Failures failures;
    QString domain;  // null: the client's own error (unacceptable status)
    qint64 code;
};

class ApiFailures : public ApiClient, public ::testing::WithParamInterface<FailCase> {};

// A null domain expects the serializer's unacceptable-status error, carrying the raw body.
// Otherwise domain and code are compared, e.g. {"Status":7,"Msg":"x"} with PassedOn gives domain
// "x" and code 7.
TEST_P(ApiFailures, BecomeTheExpectedError) {
    const FailCase& c = GetParam();
    standin.script("Probe", c.status, c.body);
    Terms terms;
    terms.failures = c.failures;
    Outcome out = run(probe(terms));
    ASSERT_TRUE(out.error) << c.name;
    if (c.domain.isNull()) {
        EXPECT_EQ(out.error->domain, platform::kHTTPResponseSerializerErrorDomain);
        EXPECT_EQ(out.error->code, platform::kUnacceptableStatusCode);
        EXPECT_EQ(out.error->userInfo.value(platform::kFailingResponseDataKey).toByteArray(),
                  QByteArray(c.body));
    } else {
        EXPECT_EQ(out.error->domain, c.domain) << c.name;
        EXPECT_EQ(out.error->code, c.code) << c.name;
    }
}

// With PassedOn, a string Msg becomes the domain and Status the code (0 when absent). HTML, a
// missing Msg or a non-string Msg fall back to the client's own error. The empty-body case expects
// "", which is not null, so it takes the domain-and-code branch. Wrapped replaces everything with
// one fixed domain and code 1.
INSTANTIATE_TEST_SUITE_P(
    Replies, ApiFailures,
    ::testing::Values(
        FailCase{"msg and status", 500, R"({"Status":7,"Msg":"x"})", Terms::Failures::PassedOn, "x",
                 7},
        FailCase{"msg without status", 500, R"({"Msg":"x"})", Terms::Failures::PassedOn, "x", 0},
        FailCase{"html", 500, "<html>oops</html>", Terms::Failures::PassedOn, QString(), 0},
        FailCase{"json without msg", 404, R"({"Status":3})", Terms::Failures::PassedOn, QString(),
                 0},
        FailCase{"no body", 500, "", Terms::Failures::PassedOn, "", -5},
        // A message that is no text says nothing: the client's own error stays readable.
        FailCase{"null msg", 500, R"({"Status":7,"Msg":null})", Terms::Failures::PassedOn,
                 QString(), 0},
        FailCase{"object msg", 500, R"({"Status":7,"Msg":{"a":1}})", Terms::Failures::PassedOn,
                 QString(), 0},
        FailCase{"wrapped", 500, R"({"Status":7,"Msg":"x"})", Terms::Failures::Wrapped,
                 "网络访问异常", 1}),
    [](const auto& info) {
        // gtest test names allow only letters, digits and underscores, so the spaces in case names
        // become underscores.
        QString n = info.param.name;
        return n.replace(' ', '_').toStdString();
    });

TEST_F(ApiClient, OfflineIsMinus1009AndARefusedPortMinus1004) {
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    Outcome offline = run(probe());
    ASSERT_TRUE(offline.error);
    EXPECT_EQ(offline.error->code, platform::URLError::NotConnectedToInternet);
    EXPECT_EQ(standin.countOf("Probe"), 0);
    // Reachability must be restored before the refused case, or that request would fail offline
    // again instead of trying the closed port.
    platform::ReachabilityMonitor::shared().setForcedNotReachable(false);

    auto v = std::make_shared<ZTVersion>();
    v->baseAddress = QStringLiteral("http://127.0.0.1:%1/api").arg(zt::test::closedLoopbackPort());
    Constant::setGlobalVersion(v);
    Outcome refused = run(probe());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, platform::URLError::CannotConnectToHost);
}

// A 200 reply without Status: Error fails with the JSON model error, while Unchecked and Logged
// both deliver a single null model, and Unchecked then completes.
TEST_F(ApiClient, ParseTerms) {
    standin.script("Probe", 200, R"({"Msg":"no status"})", 0, false, 3);
    Terms t;
    t.parse = Terms::Parse::Error;
    Outcome strict = run(probe(t));
    ASSERT_TRUE(strict.error);
    EXPECT_EQ(strict.error->domain, platform::kJsonModelErrorDomain);
    t.parse = Terms::Parse::Unchecked;
    Outcome unchecked = run(probe(t));
    ASSERT_EQ(unchecked.values.size(), 1u);
    EXPECT_EQ(unchecked.values[0], nullptr);
    EXPECT_TRUE(unchecked.completed);
    t.parse = Terms::Parse::Logged;
    Outcome logged = run(probe(t));
    ASSERT_EQ(logged.values.size(), 1u);
    EXPECT_EQ(logged.values[0], nullptr);
}

// a and b subscribe while the request is in flight and share its result, the very same model
// pointer. The late subscriber, after completion, gets the value replayed, and still only one
// request is counted.
TEST_F(ApiClient, TwoSubscribersShareOneRequest) {
    standin.script("Probe", 200, R"({"Status":0,"Msg":"ok"})", 200);
    auto s = probe();
    Outcome a, b;
    listen(s, a);
    listen(s, b);
    ASSERT_TRUE(zt::test::waitFor([&] { return a.completed && b.completed; }));
    Outcome late = run(s);
    EXPECT_EQ(standin.countOf("Probe"), 1);
    ASSERT_EQ(late.values.size(), 1u);
    EXPECT_EQ(late.values[0]->msg, "ok");
    EXPECT_EQ(a.values[0], b.values[0]);
}

// With Start::AtOnce the request goes out with no subscriber at all. The spin lets the reply
// arrive first, and the late subscriber still completes without a second request.
TEST_F(ApiClient, StartedAtOnceReachesTheServerWithoutASubscriber) {
    standin.script("Probe", 200, R"({"Status":0})");
    Terms t;
    t.start = Terms::Start::AtOnce;
    auto s = probe(t);
    ASSERT_TRUE(zt::test::waitFor([&] { return standin.countOf("Probe") == 1; }));
    zt::test::spin(50);
    Outcome late = run(s);
    EXPECT_TRUE(late.completed);
    EXPECT_EQ(standin.countOf("Probe"), 1);
}

// The first subscription is disposed at once, yet the request still runs, only once, for the
// second subscriber; the disposed one receives nothing.
TEST_F(ApiClient, DisposingDoesNotCancelACancellableRequest) {
    standin.script("Probe", 200, R"({"Status":0})", 300);
    Terms t;
    t.cancellable = true;
    auto s = probe(t);
    Outcome first;
    listen(s, first).dispose();
    Outcome second;
    listen(s, second);
    ASSERT_TRUE(zt::test::waitFor([&] { return second.completed; }));
    EXPECT_TRUE(first.values.empty());
    EXPECT_EQ(standin.countOf("Probe"), 1);
}

// With completes false the value arrives, but neither completion nor error follows, even 100 ms
// later.
TEST_F(ApiClient, NeverCompletesDeliversTheValueOnly) {
    standin.script("Probe", 200, R"({"Status":0})");
    Terms t;
    t.completes = false;
    Outcome out;
    listen(probe(t), out);
    ASSERT_TRUE(zt::test::waitFor([&] { return !out.values.empty(); }));
    zt::test::spin(100);
    EXPECT_FALSE(out.completed);
    EXPECT_FALSE(out.error);
}

// The response check: which replies pass and which become errors.
TEST(ResponseCheck, Table) {
    // A row passes when status is 0, or when msg is present but empty, as in {3,"",true}; a
    // non-zero status with a null or non-empty msg fails.
    struct Row {
        int status;
        QString msg;  // null = absent
        bool passes;
    } rows[] = {
        {0, QString(), true},  {0, "ok", true},    {3, "", true},
        {3, QString(), false}, {3, "坏了", false},
    };
    for (const Row& r : rows) {
        auto m = std::make_shared<ZTBaseResponseModel>();
        m->status = r.status;
        m->msg = r.msg;
        Outcome out;
        listen(ZTResponseSignal::responseModelSignal(m), out);
        EXPECT_EQ(!out.error, r.passes) << r.status << " " << r.msg.toStdString();
        if (r.passes) {
            EXPECT_TRUE(out.completed);
            EXPECT_EQ(out.values.at(0), m);
        } else {
            // The failing reply's msg becomes the error domain, with a null msg staying null, and
            // the code is always 0.
            EXPECT_EQ(out.error->domain, r.msg);
            EXPECT_TRUE(out.error->domain.isNull() == r.msg.isNull());
            EXPECT_EQ(out.error->code, 0);
        }
    }
    // A reply that could not be read never passes as a success.
    Outcome none;
    // A null model stands for a reply that could not be read, and it ends in an error whose domain
    // is the unreadable-reply text.
    listen(ZTResponseSignal::responseModelSignal(Model()), none);
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->domain, ZTResponseSignal::unreadableReplyText());
}
