#include "tests/square/SquareTestSupport.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include "core/Constant.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTVersion.h"
#include "platform/net/DataTask.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/NavigationController.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTSquareRefreshHeader.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/support/TestEnv.h"

namespace zt::test {

// Only the id, content, likes, like flag, photos, nickname, gender and author id come from the
// sample; the time, a comment count of 2, IsComment false and the school fields are the same for
// every topic.
QJsonObject topicJson(const TopicSample& s) {
    return QJsonObject{
        {"ID", s.id},
        {"Content", s.content},
        {"Time", "2026-12-14 09:30"},
        {"LikeNumber", s.likes},
        {"CommentNumber", 2},
        {"IsLike", s.isLike},
        {"IsComment", false},
        {"ImagePath", QJsonArray::fromStringList(s.photos)},
        {"TopicAccountItem", QJsonObject{{"ID", s.authorId},
                                         {"AvatarUrl", ""},
                                         {"Nickname", s.nickname},
                                         {"Gender", s.gender},
                                         {"SchoolName", "示例大学"},
                                         {"DepartmentName", "计算机学院"},
                                         {"ProfessionName", "软件工程"},
                                         {"Grade", "2015"}}},
    };
}

// Status and message default to 0 and empty, so pageJson(2, 0, {}) is an empty successful page 2,
// which the render test uses to move the footer to NoMoreData.
QString pageJson(qint64 pageIndex, qint64 newInfoNumber, const QList<TopicSample>& topics,
                 int status, const QString& msg) {
    QJsonArray items;
    for (const TopicSample& t : topics) items.append(topicJson(t));
    const QJsonObject page{{"Status", status},
                           {"Msg", msg},
                           {"PageIndex", pageIndex},
                           {"NewInfoNumber", newInfoNumber},
                           {"TopicItems", items}};
    // Compact UTF-8 keeps the Chinese sample text intact in the body.
    return QString::fromUtf8(QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// Every comment gets the same CommentTime and an empty avatar; only the ids, names and text vary.
QJsonObject commentJson(const QString& from, const QString& fromName, const QString& to,
                        const QString& toName, const QString& text) {
    return QJsonObject{{"AvatarUrl", ""},
                       {"SourceAccountName", fromName},
                       {"SourceAccountID", from},
                       {"TargetAccountName", toName},
                       {"TargetAccountID", to},
                       {"Content", text},
                       {"CommentTime", "12月1日 上午9:5"}};
}

// Each liker id becomes an object with an empty avatar; the topic and author are fixed, and only
// the like flag, likers and comments vary.
QString detailJson(bool isLike, const QStringList& likers, const QJsonArray& comments) {
    QJsonArray likes;
    for (const QString& id : likers) likes.append(QJsonObject{{"ID", id}, {"AvatarUrl", ""}});
    const QJsonObject detail{
        {"Status", 0},
        {"Msg", ""},
        {"Topic", QJsonObject{{"TopicID", "25"},
                              {"Content", "第一次发帖，大家好！"},
                              {"Time", "2026-12-14 13:55"},
                              {"IsLike", isLike},
                              {"IsComment", false},
                              {"ImagePath", QJsonArray()}}},
        {"TopicAccount", QJsonObject{{"AccountID", "10002"},
                                     {"Nickname", "小雨"},
                                     {"AvatarUrl", ""},
                                     {"Gender", 2},
                                     {"SchoolName", "示例大学"},
                                     {"DepartmentName", "外国语学院"},
                                     {"ProfessionName", "英语"},
                                     {"Grade", "2014"}}},
        {"LikeAccountItems", likes},
        {"CommentAccountItems", comments},
    };
    return QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact));
}

// A fatal ASSERT here stops the test before its body runs.
void SquareTest::SetUp() {
    standin = std::make_unique<StandIn>();
    ASSERT_TRUE(standin->isRunning());
    auto version = std::make_shared<ZTVersion>();
    version->baseAddress = standin->baseUrl() + "/api";
    Constant::setGlobalVersion(version);
    Constant::setSessionID(kSession);
    auto account = std::make_shared<ZTAccount>();
    account->accountID = kOwnId;
    account->nickname = QStringLiteral("小明");
    Constant::setGlobalAccount(account);
    standin->signIn(kSession, StandIn::kSamplePhone);
    ZTSQLitManager::sharemanager().creatTable(QStringLiteral("kovari.sql"));
    // No feed page of an earlier test in the same process.
    ZTSQLitManager::sharemanager().forgetSignedInSession();
    ZTSQLiteTool::shareTool().setNetFlag(true);
    // The Driver is made last, after every global it may read is in place.
    d = std::make_unique<Driver>();
}

void SquareTest::TearDown() {
    // The Driver goes first, while the globals it was built with still exist; the reachability
    // override is reset so that a test which forced the network down does not affect the next one.
    d.reset();
    Constant::setGlobalVersion(nullptr);
    Constant::setGlobalAccount(nullptr);
    platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    ZTSQLiteTool::shareTool().setNetFlag(false);
}

void SquareTest::openFeed() {
    feed = new ZTSqaureController();
    feed->setTitle(QStringLiteral("广场"));
    nav = d->showInNavigation(feed);
    d->settle();
}

// All three must hold together, because the row count reaches n before the header's end display
// and the footer have finished.
bool SquareTest::waitForRows(int n, int timeoutMs) {
    return d->waitFor(
        [&] {
            // The header shows its end for a while (virtual time); its text tells it has ended.
            return feed->tableView()->numberOfRows(0) == n &&
                   feed->refreshHeader()->label()->text() !=
                       ZTSquareRefreshHeader::kRefreshingText &&
                   !feed->loadMoreFooter()->isRefreshing();
        },
        timeoutMs);
}

bool SquareTest::waitForRequests(const QString& op, int n, int timeoutMs) {
    // standin can be null after stopStandIn; the wait then times out and returns false.
    return d->waitFor([&] { return standin && standin->countOf(op) >= n; }, timeoutMs);
}

bool SquareTest::waitForIdle(int timeoutMs) {
    const bool done =
        d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }, timeoutMs);
    // Runs even on timeout; the result is the wait's, not the settle's.
    d->settle();  // what the last reply handed on
    return done;
}

QList<int> SquareTest::askedPages() const {
    QList<int> pages;
    for (const auto& r : standin->requests(QStringLiteral("GetTopicList")))
        pages << r.toObject().value("query").toObject().value("PageIndex").toString().toInt();
    return pages;
}

void SquareTest::scrollToEnd() {
    platform::TableView* table = feed->tableView();
    // Rows measured on the way may move the end (their heights were estimated): scroll on until
    // the end stays where it is, as a finger would.
    for (int i = 0; i < 10 && table->contentOffset().y() != table->maxOffsetY(); ++i)
        table->setContentOffset({0, table->maxOffsetY()});
    d->settle();
}

// 600 ms of virtual time covers the header's 0.5-s end display with room to spare.
void SquareTest::finishRefresh() {
    d->advance(600);
}

// For example, id 3 gives the base URL followed by "/files/image?id=3".
QString SquareTest::photoUrl(int id) const {
    return QStringLiteral("%1/files/image?id=%2").arg(standin->baseUrl()).arg(id);
}

ZTTopicItemCell* SquareTest::cellAt(int row) const {
    // Null when the row is off screen or its cell is not a ZTTopicItemCell.
    return qobject_cast<ZTTopicItemCell*>(feed->tableView()->cellForRow({0, row}));
}

QList<int> SquareTest::cachedPages() const {
    QList<int> pages;
    ZTSQLitManager::sharemanager().recordSet(
        QStringLiteral("SELECT pageIndex FROM T_Square_topicList ORDER BY pageIndex"),
        [&](ZTSQLitManager::Rows rows) {
            // Null rows leave the list empty.
            if (!rows) return;
            for (const auto& row : *rows) pages << row.value("pageIndex").toInt();
        });
    return pages;
}

ZTSquareDetailController* SquareDetailTest::detail() const {
    // Null while the top controller is anything other than a detail.
    return qobject_cast<ZTSquareDetailController*>(d->topViewController());
}

void SquareDetailTest::openFirstRow() {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    // Tapping the text opens the detail; the wait below lasts until its topic reply has been
    // handled.
    d->tap(cellAt(0)->topicItemView()->contentLabel());
    d->settle();
    ASSERT_NE(detail(), nullptr);
    ASSERT_TRUE(d->waitFor([&] { return detail()->topicDetail() != nullptr; }));
}

void SquareDetailTest::like() {
    d->tap(detail()->topicItemView()->likeButton());
    // The 500 ms lets the like throttle run out, so the request has been made when this returns.
    d->advance(500);
}

}  // namespace zt::test
