#pragma once

// The Square screens against their own stand-in: a signed-in sample student, the network
// reported up, the reply cache's tables made, virtual time, and helpers that write feed pages
// for scripted replies.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <memory>

#include "tests/support/Driver.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

class ZTSqaureController;
class ZTSquareDetailController;
class ZTTopicItemCell;
namespace platform {
class NavigationController;
}

namespace zt::test {

// One topic of a scripted feed page; fields left alone read as a plain sample topic.
struct TopicSample {
    QString id = QStringLiteral("1");
    QString content = QStringLiteral("今天图书馆人好多，占座要趁早！");
    int likes = 0;
    bool isLike = false;
    QStringList photos;
    QString nickname = QStringLiteral("小明");
    int gender = 1;
    QString authorId = QStringLiteral("10001");
};
QJsonObject topicJson(const TopicSample& topic);
// A "GetTopicList" reply body.
QString pageJson(qint64 pageIndex, qint64 newInfoNumber, const QList<TopicSample>& topics,
                 int status = 0, const QString& msg = QStringLiteral(""));

// One comment of a "GetTopic" reply.
QJsonObject commentJson(const QString& from, const QString& fromName, const QString& to,
                        const QString& toName, const QString& text);
// A "GetTopic" reply of topic 25 by author 10002 ("小雨") with the given likers and comments.
QString detailJson(bool isLike, const QStringList& likers, const QJsonArray& comments);

class SquareTest : public ::testing::Test {
protected:
    static constexpr const char* kSession = "sid-square-feed";
    // The sample student's account id (the signed-in one).
    static constexpr const char* kOwnId = "10001";

    void SetUp() override;
    void TearDown() override;

    // The feed as the root of a navigation stack (it starts its first refresh).
    void openFeed();
    // Waits (real time) until the feed holds n rows and neither a refresh nor a load-more is
    // under way.
    bool waitForRows(int n, int timeoutMs = kWaitMs);
    // Waits until the stand-in has received n requests of op.
    bool waitForRequests(const QString& op, int n, int timeoutMs = kWaitMs);
    // Waits until every request made so far has had its reply (or failure) handled.
    bool waitForIdle(int timeoutMs = kWaitMs);
    // The "PageIndex" of every GetTopicList received, oldest first.
    QList<int> askedPages() const;
    // Scrolls the list to its end, which starts a load-more.
    void scrollToEnd();
    // Lets the end of a refresh run out (the header's 0.5-s end display).
    void finishRefresh();
    // The photo address the stand-in serves for one of its sample pictures.
    QString photoUrl(int id) const;
    // The visible cell of a row, or null.
    ZTTopicItemCell* cellAt(int row) const;
    // The page numbers stored in the feed's cache table, in order.
    QList<int> cachedPages() const;
    void stopStandIn() { standin.reset(); }

    std::unique_ptr<StandIn> standin;
    FakeAnalytics analytics;
    Installed<platform::Analytics> analyticsGuard{&analytics};
    std::unique_ptr<Driver> d;
    ZTSqaureController* feed = nullptr;
    platform::NavigationController* nav = nullptr;
};

// The topic detail opened from the feed.
class SquareDetailTest : public SquareTest {
protected:
    // The detail in sight, or null.
    ZTSquareDetailController* detail() const;
    // Opens row 0 of the sample feed with a tap on its text and waits for the topic.
    void openFirstRow();
    // A tap on the card's like button (and its throttle run out).
    void like();
};

}  // namespace zt::test
