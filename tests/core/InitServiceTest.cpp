/*
 * Drives ZTApiInitService's version and init signals against a local test server (standin) and
 * checks what reaches it, what each signal emits and how each ends. Before each test the fixture
 * points the api/host setting and the global version's base address at that server and creates the
 * cache tables. After each test it clears forced unreachability and the global version, since both
 * live in shared singletons. Outcome gathers one subscription's values, error and completion
 * through listen, and waitFor polls until ended() holds. cacheVersion and cacheContext write the
 * records the offline fallback is expected to replay.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "core/Constant.h"
#include "core/api/ZTApiInitService.h"
#include "core/cache/ZTSQLitManager.h"
#include "platform/foundation/Config.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/net/ReachabilityMonitor.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

using platform::Error;

namespace {

// Everything one subscription saw; ended() turns true once either the error or the completion
// callback has fired, which is what the waits poll for.
template <class M>
struct Outcome {
    std::vector<std::shared_ptr<M>> values;
    std::optional<Error> error;
    bool completed = false;
    bool ended() const { return error || completed; }
};

template <class M>
platform::Disposable listen(const platform::Signal<std::shared_ptr<M>>& s, Outcome<M>& out) {
    // out is captured by reference, so it must outlive every callback the signal can still
    // deliver; each test keeps its Outcome on its own stack for the whole test.
    return s.subscribe([&out](const std::shared_ptr<M>& m) { out.values.push_back(m); },
                       [&out](const Error& e) { out.error = e; },
                       [&out]() { out.completed = true; });
}

class InitService : public ::testing::Test {
protected:
    void SetUp() override {
        // The Version request follows this host setting; OtherFailuresIgnoreTheCache overrides it
        // with a closed port to make only that request fail.
        platform::Config::shared().set("api/host", standin.apiHost());
        auto version = std::make_shared<ZTVersion>();
        version->baseAddress = standin.baseUrl() + "/api";
        Constant::setGlobalVersion(version);
        // Creates the cache tables from kovari.sql so that the writes in cacheVersion and
        // cacheContext have tables to land in.
        ZTSQLitManager::sharemanager().creatTable("kovari.sql");
    }
    void TearDown() override {
        // The reachability monitor is shared, so a forced offline state set by offline() would
        // otherwise carry into the next test.
        platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
        Constant::setGlobalVersion(nullptr);
    }
    static void offline() { platform::ReachabilityMonitor::shared().setForcedNotReachable(true); }

    // Stores a version under key 0 of T_Verson for the offline fallback to return; a failing
    // ASSERT_TRUE here only leaves this helper, not the calling test, as with any gtest fatal
    // assertion in a void function.
    void cacheVersion(const QString& base) {
        ZTVersion v;
        v.baseAddress = base;
        v.lastVersion = 2.5;
        v.minVersion = 1.0;
        ASSERT_TRUE(ZTSQLitManager::sharemanager().saveDateWithObject(v, "T_Verson", 0, "verson"));
    }
    void cacheContext(const QString& sid) {
        ZTContext c;
        c.sessionID = sid;
        c.logon = true;
        ASSERT_TRUE(
            ZTSQLitManager::sharemanager().saveDateWithObject(c, "T_Lancher", 0, "lancher"));
    }

    zt::test::StandIn standin;
};

}  // namespace

TEST_F(InitService, VersionSendsTheVersionAsItsShortestNumberAndCompletes) {
    // Each version goes into the query in its shortest form: 2.1 as "2.1", and 3.0 as "3" rather
    // than "3.0".
    for (double v : {2.1, 3.0}) {
        Outcome<ZTVersion> out;
        listen(ZTApiInitService::apiVersionSignalWithVersion(v), out);
        ASSERT_TRUE(zt::test::waitFor([&] { return out.ended(); }));
        ASSERT_TRUE(out.completed);
        ASSERT_EQ(out.values.size(), 1u);
        EXPECT_EQ(out.values[0]->baseAddress, standin.baseUrl() + "/api");
    }
    // Requests accumulate across both loop passes, so exactly two records are expected, in call
    // order.
    const QJsonArray reqs = standin.requests("Version");
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].toObject()["method"].toString(), "GET");
    EXPECT_EQ(reqs[0].toObject()["path"].toString(), "/api/Version");
    EXPECT_EQ(reqs[0].toObject()["query"].toObject()["Version"].toString(), "2.1");
    EXPECT_EQ(reqs[1].toObject()["query"].toObject()["Version"].toString(), "3");
}

TEST_F(InitService, VersionHttpErrorKeepsTheClientsErrorAndAMissingKeyIsAParseError) {
    // A 500 whose body has a Status and Msg still yields the HTTP serializer's error domain; the
    // server's message is not used for Version, unlike Init in OtherFailuresIgnoreTheCache.
    standin.script("Version", 500, R"({"Status":7,"Msg":"坏了"})");
    Outcome<ZTVersion> http;
    listen(ZTApiInitService::apiVersionSignalWithVersion(2.1), http);
    ASSERT_TRUE(zt::test::waitFor([&] { return http.ended(); }));
    ASSERT_TRUE(http.error);
    EXPECT_EQ(http.error->domain, platform::kHTTPResponseSerializerErrorDomain);

    // A 2xx reply missing a required field fails in the JSON model layer instead of emitting a
    // partial version.
    standin.script("Version", 200, R"({"BaseAddress":"x","LastVersion":2})");  // no MinVersion
    Outcome<ZTVersion> bad;
    listen(ZTApiInitService::apiVersionSignalWithVersion(2.1), bad);
    ASSERT_TRUE(zt::test::waitFor([&] { return bad.ended(); }));
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->domain, platform::kJsonModelErrorDomain);
}

// Offline (-1009) the cached records stand in, and the signal then never completes; without a
// cached record, or for any other failure, the error goes through.
TEST_F(InitService, OfflineFallsBackToTheCachedRecordsAndNeverCompletes) {
    offline();
    Outcome<ZTVersion> noCache;
    listen(ZTApiInitService::apiVersionSignalWithVersion(2.1), noCache);
    Outcome<ZTContext> noContext;
    listen(ZTApiInitService::apiInitSignal(), noContext);
    // With no cached records yet, both signals fail with the not-connected error.
    ASSERT_TRUE(zt::test::waitFor([&] { return noCache.ended() && noContext.ended(); }));
    ASSERT_TRUE(noCache.error);
    EXPECT_EQ(noCache.error->code, platform::URLError::NotConnectedToInternet);
    ASSERT_TRUE(noContext.error);
    EXPECT_EQ(noContext.error->code, platform::URLError::NotConnectedToInternet);

    cacheVersion("http://cached/api");
    cacheContext("cached-sid");
    Outcome<ZTVersion> version;
    listen(ZTApiInitService::apiVersionSignalWithVersion(2.1), version);
    Outcome<ZTContext> context;
    listen(ZTApiInitService::apiInitSignal(), context);
    // The wait is on values, not ended(), because the cached fallback never completes; the spin
    // then gives a late completion or error time to show up so the ended() checks mean something.
    ASSERT_TRUE(
        zt::test::waitFor([&] { return !version.values.empty() && !context.values.empty(); }));
    zt::test::spin(150);
    EXPECT_EQ(version.values[0]->baseAddress, "http://cached/api");
    EXPECT_DOUBLE_EQ(version.values[0]->lastVersion, 2.5);
    EXPECT_EQ(context.values[0]->sessionID, "cached-sid");
    EXPECT_FALSE(version.ended());
    EXPECT_FALSE(context.ended());
    // Neither signal reaches the server while forced offline, cache or no cache.
    EXPECT_EQ(standin.countOf("Version") + standin.countOf("Init"), 0);
}

TEST_F(InitService, OtherFailuresIgnoreTheCache) {
    cacheVersion("http://cached/api");
    cacheContext("cached-sid");
    // A closed loopback port makes Version fail with CannotConnectToHost, while Init still reaches
    // the scripted 500 through the base address set in SetUp; neither falls back to the cached
    // records.
    platform::Config::shared().set(
        "api/host", QStringLiteral("127.0.0.1:%1").arg(zt::test::closedLoopbackPort()));
    standin.script("Init", 500, R"({"Status":9,"Msg":"维护中"})");
    Outcome<ZTVersion> version;
    listen(ZTApiInitService::apiVersionSignalWithVersion(2.1), version);
    Outcome<ZTContext> context;
    listen(ZTApiInitService::apiInitSignal(), context);
    ASSERT_TRUE(zt::test::waitFor([&] { return version.ended() && context.ended(); }));
    ASSERT_TRUE(version.error);
    EXPECT_EQ(version.error->code, platform::URLError::CannotConnectToHost);
    EXPECT_TRUE(version.values.empty());
    ASSERT_TRUE(context.error);  // the JSON API's serializer: the server's message and status
    // Init's error carries the body's Msg as domain and its Status as code, here "维护中" and 9.
    EXPECT_EQ(context.error->domain, "维护中");
    EXPECT_EQ(context.error->code, 9);
    EXPECT_TRUE(context.values.empty());
}

TEST_F(InitService, InitSendsThePushIdOnlyWhenThereIsOne) {
    zt::test::FakePushClient push;
    zt::test::Installed<platform::PushClient> installed(&push);
    // The signal is built before the registration exists, yet its request carries push-1, so the
    // push id is read at subscription time.
    auto first = ZTApiInitService::apiInitSignal();
    push.registration = "push-1";  // registered between the call and the subscription
    Outcome<ZTContext> a;
    listen(first, a);
    ASSERT_TRUE(zt::test::waitFor([&] { return a.ended(); }));
    // With no registration the second form is empty, not a JPustID field with an empty value.
    push.registration.clear();
    Outcome<ZTContext> b;
    listen(ZTApiInitService::apiInitSignal(), b);
    ASSERT_TRUE(zt::test::waitFor([&] { return b.ended(); }));
    ASSERT_TRUE(a.completed && b.completed);
    EXPECT_FALSE(a.values[0]->sessionID.isEmpty());
    const QJsonArray reqs = standin.requests("Init");
    ASSERT_EQ(reqs.size(), 2);
    EXPECT_EQ(reqs[0].toObject()["method"].toString(), "POST");
    EXPECT_EQ(reqs[0].toObject()["form"].toObject(), (QJsonObject{{"JPustID", "push-1"}}));
    EXPECT_TRUE(reqs[1].toObject()["form"].toObject().isEmpty());
}
