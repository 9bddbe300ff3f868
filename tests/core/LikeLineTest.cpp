// The likes of the signed-in session on their way to the service (core/ZTLikeLine.h), as the
// screens send them: what reaches the stand-in, and in which order.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <vector>

#include "core/Constant.h"
#include "core/api/ZTApiSquareService.h"
#include "core/cache/ZTSQLitManager.h"
#include "tests/core/OperationsFixture.h"
#include "tests/support/TestEnv.h"

using Square = ZTApiSquareService;

namespace {

// ---- the like, sent and forgotten -----------------------------------------------------------

TEST_F(Operations, LikeIsSentEveryTimeItIsCalled) {
    Square::apiTopicLikeWithTopicId("24", "10001", true);
    Square::apiTopicLikeWithTopicId("24", "10001", false);
    ASSERT_TRUE(zt::test::waitFor([&] { return standin.countOf("TopicLike") == 2; }));
    QStringList flags;
    for (const auto& r : standin.requests("TopicLike")) {
        QJsonObject form = r.toObject()["form"].toObject();
        EXPECT_EQ(r.toObject()["method"].toString(), "POST");
        flags << form.take("isLike").toString();
        EXPECT_EQ(form, (QJsonObject{{"TopicID", "24"}, {"TargetAccountID", "10001"}}));
    }
    EXPECT_EQ(flags, QStringList({"true", "false"}));

    // A failure reaches nobody.
    standin.script("TopicLike", 500, R"({"Status":7,"Msg":"坏了"})");
    Square::apiTopicLikeWithTopicId("24", "10001", true);
    ASSERT_TRUE(zt::test::waitFor([&] { return standin.countOf("TopicLike") == 3; }));
    zt::test::spin(100);
}

// Taps on one topic while the first like is held on the network: what the service receives,
// in order, ends in the state the last tap asks for.
TEST_F(Operations, LikesOfOneTopicReachTheServiceInTheOrderTapped) {
    struct Case {
        const char* name;
        std::vector<bool> taps;  // the first is held
        QStringList received;
        bool signedOutAfterTaps = false;
    };
    const std::vector<Case> cases = {
        {"like, unlike", {true, false}, {"true", "false"}},
        {"like, unlike, like: the waiting tap is replaced and asks for what the service has",
         {true, false, true},
         {"true"}},
        {"like, unlike, like, unlike", {true, false, true, false}, {"true", "false"}},
        {"a waiting tap of a student who signed out", {true, false}, {"true"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin.resetRequests();
        Constant::setSessionID("sid-profile-square");
        standin.hold("TopicLike");
        Square::apiTopicLikeWithTopicId("24", "10001", c.taps.front());
        ASSERT_TRUE(zt::test::waitFor([&] { return standin.countOf("TopicLike") == 1; }));
        for (size_t i = 1; i < c.taps.size(); ++i)
            Square::apiTopicLikeWithTopicId("24", "10001", c.taps[i]);
        if (c.signedOutAfterTaps) {
            // As a sign-out does: the session is forgotten, its scope ends.
            Constant::setSessionID(QString());
            ZTSQLitManager::sharemanager().forgetSignedInSession();
        }
        zt::test::spin(300);
        EXPECT_EQ(standin.countOf("TopicLike"), 1) << "the others wait for the first";
        standin.release("TopicLike");
        ASSERT_TRUE(zt::test::waitFor(
            [&] { return standin.countOf("TopicLike") == int(c.received.size()); }));
        zt::test::spin(300);
        QStringList received;
        for (const auto& r : standin.requests("TopicLike"))
            received << r.toObject()["form"].toObject()["isLike"].toString();
        EXPECT_EQ(received, c.received);
    }
}

}  // namespace
