// The fixture of the tests of the service operations: a session signed in as the sample student
// against a fresh stand-in, and a signal's outcome read whole.
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/Constant.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTVersion.h"
#include "platform/foundation/Dispatch.h"
#include "platform/json/JsonModel.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/reactive/Signal.h"
#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

using platform::Error;
using platform::JsonModel;
using zt::test::StandIn;
using AnyModel = std::shared_ptr<JsonModel>;
using AnySignal = platform::Signal<AnyModel>;

template <typename M>
AnySignal erase(const platform::Signal<std::shared_ptr<M>>& s) {
    return s.map(
        [](const std::shared_ptr<M>& m) { return std::static_pointer_cast<JsonModel>(m); });
}

struct Outcome {
    std::vector<AnyModel> values;
    std::optional<Error> error;
    bool completed = false;
    bool onMainThread = true;
};

inline platform::Disposable listen(const AnySignal& s, Outcome& out) {
    return s.subscribe(
        [&out](const AnyModel& m) {
            out.onMainThread = out.onMainThread && platform::dispatch::isMainThread();
            out.values.push_back(m);
        },
        [&out](const Error& e) { out.error = e; }, [&out]() { out.completed = true; });
}

// A signed-in session with the sample student against a fresh stand-in.
class Operations : public ::testing::Test {
protected:
    void SetUp() override {
        auto version = std::make_shared<ZTVersion>();
        version->baseAddress = standin.baseUrl() + "/api";
        Constant::setGlobalVersion(version);
        Constant::setSessionID("sid-profile-square");
        standin.signIn("sid-profile-square", StandIn::kSamplePhone);
        ZTSQLiteTool::shareTool().setNetFlag(true);
    }
    void TearDown() override {
        Constant::setGlobalVersion(nullptr);
        platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    }
    // Subscribes and waits for the first value or the end.
    Outcome run(const AnySignal& s, platform::Disposable* d = nullptr) {
        Outcome out;
        auto sub = listen(s, out);
        if (d) *d = sub;
        EXPECT_TRUE(zt::test::waitFor(
            [&] { return !out.values.empty() || out.error || out.completed; }, 10000));
        zt::test::spin(50);  // a completion that would follow the value
        return out;
    }
    QJsonObject lastRequest(const QString& op) {
        const QJsonArray reqs = standin.requests(op);
        return reqs.isEmpty() ? QJsonObject() : reqs.last().toObject();
    }
    StandIn standin;
};
