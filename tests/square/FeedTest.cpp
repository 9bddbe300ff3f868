// The Square feed against the stand-in: the first refresh and the pull, paging with the footer,
// the page cache offline, refresh and load-more failures, the new-message header, the like
// toggle with its throttle, the row tap offline, and replies that come too late.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTTopicItem.h"
#include "core/ui/ZTErrorViewController.h"
#include "platform/image/ImageCache.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationController.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareNewInfosCell.h"
#include "square/ZTSquareRefreshHeader.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/square/SquareTestSupport.h"
#include "tests/support/TestEnv.h"

using platform::LoadMoreFooter;
using platform::RefreshHeader;
using zt::test::pageJson;
using zt::test::SquareTest;
using zt::test::TopicSample;

namespace {

QList<TopicSample> topics(int n, int firstId = 1) {
    QList<TopicSample> out;
    for (int i = 0; i < n; ++i) {
        TopicSample t;
        t.id = QString::number(firstId + i);
        out << t;
    }
    return out;
}

}  // namespace

TEST_F(SquareTest, FirstRefreshThenAPullShowTheHeaderStates) {
    // The first page is held back while the image turns.
    standin->hold("GetTopicList", 200, pageJson(1, 0, topics(10)));
    openFeed();
    ZTSquareRefreshHeader* header = feed->refreshHeader();
    EXPECT_EQ(header->height(), 50);
    // Start: refreshing at once, with the turning "load-1".
    EXPECT_EQ(header->state(), RefreshHeader::Refreshing);
    EXPECT_EQ(header->label()->text(), "努力刷新中...");
    EXPECT_EQ(header->image()->image().name(), "load-1");
    EXPECT_TRUE(header->isAnimating());
    d->advance(125);
    EXPECT_NEAR(header->image()->rotation(), 90, 1);
    d->advance(250);
    EXPECT_NEAR(header->image()->rotation(), 270, 1);
    d->advance(125);  // one full turn per 0.5 s
    EXPECT_NEAR(std::fmod(header->image()->rotation(), 360), 0, 1);

    standin->release("GetTopicList");
    ASSERT_TRUE(d->waitFor([&] { return feed->topicItems().size() == 10; }));
    EXPECT_EQ(askedPages(), QList<int>{1});
    // The end: "刷新成功" beside "load_ok" for 0.5 s, then idle.
    EXPECT_EQ(header->label()->text(), "刷新成功");
    EXPECT_EQ(header->image()->image().name(), "load_ok");
    EXPECT_FALSE(header->isAnimating());
    d->advance(499);
    EXPECT_EQ(header->state(), RefreshHeader::Refreshing);
    d->advance(1);
    EXPECT_EQ(header->state(), RefreshHeader::Idle);
    EXPECT_EQ(header->label()->text(), "下拉刷新");
    EXPECT_EQ(feed->tableView()->contentOffset().y(), 0);

    // A pull: short of 50 points "下拉刷新" (with "load_ok" kept), past them "可以松开了".
    platform::TableView* table = feed->tableView();
    QTest::mousePress(table, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(table, {100, 130});
    EXPECT_EQ(header->state(), RefreshHeader::Idle);
    EXPECT_EQ(header->label()->text(), "下拉刷新");
    EXPECT_EQ(header->image()->image().name(), "load_ok");
    QTest::mouseMove(table, {100, 170});
    EXPECT_EQ(header->label()->text(), "可以松开了");
    EXPECT_EQ(header->image()->image().name(), "load_ok");
    QTest::mouseRelease(table, Qt::LeftButton, {}, {100, 170});
    EXPECT_EQ(header->label()->text(), "努力刷新中...");
    ASSERT_TRUE(waitForRequests("GetTopicList", 2));
    ASSERT_TRUE(d->waitFor([&] { return header->label()->text() == "刷新成功"; }));
    EXPECT_EQ(askedPages(), (QList<int>{1, 1}));

    // Released short of the height: nothing.
    finishRefresh();
    QTest::mousePress(table, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(table, {100, 140});
    QTest::mouseRelease(table, Qt::LeftButton, {}, {100, 140});
    zt::test::spin(200);
    EXPECT_EQ(standin->countOf("GetTopicList"), 2);
}

TEST_F(SquareTest, PagingAppendsPagesUntilAnEmptyOneAndAPullStartsOver) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    LoadMoreFooter* footer = feed->loadMoreFooter();
    EXPECT_EQ(footer->text(), "点击或上拉加载更多");

    scrollToEnd();
    ASSERT_TRUE(waitForRows(20));
    scrollToEnd();
    ASSERT_TRUE(waitForRows(25));
    EXPECT_EQ(feed->currentPageIndex(), 3);
    // The rows follow the server's order across pages.
    EXPECT_EQ(feed->topicItems().at(10)->iD, "15");
    EXPECT_EQ(feed->topicItems().at(24)->iD, "1");

    // Page 4 holds nothing: all loaded, the list unchanged, nothing more is asked.
    scrollToEnd();
    ASSERT_TRUE(d->waitFor([&] { return footer->state() == LoadMoreFooter::NoMoreData; }));
    EXPECT_EQ(footer->text(), "已经全部加载完毕");
    EXPECT_EQ(feed->topicItems().size(), 25);
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 3, 4}));
    feed->tableView()->setContentOffset({0, 0});
    scrollToEnd();
    zt::test::spin(200);
    EXPECT_EQ(standin->countOf("GetTopicList"), 4);

    // The pages that came online are cached under their own numbers; the empty page 4 is not.
    EXPECT_EQ(cachedPages(), (QList<int>{1, 2, 3}));

    // A pull: page 1 only, the footer loads again, and the next load asks for page 2.
    feed->tableView()->setContentOffset({0, 0});
    feed->refreshHeader()->beginRefreshing();
    d->settle();
    EXPECT_EQ(footer->text(), "点击或上拉加载更多");
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("GetTopicList") == 5; }));
    ASSERT_TRUE(waitForRows(10));
    EXPECT_EQ(feed->currentPageIndex(), 1);
    finishRefresh();
    scrollToEnd();
    ASSERT_TRUE(waitForRows(20));
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 3, 4, 1, 2}));
}

// A scripted failing reply of GetTopicList.
struct FailingReply {
    const char* name;
    int httpStatus;
    QString body;
};

// A load-more that fails shows nothing and appends nothing; the next asks for the same page.
class LoadMoreFails : public SquareTest, public ::testing::WithParamInterface<FailingReply> {};

TEST_P(LoadMoreFails, NothingIsShownAndTheSamePageIsAskedAgain) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    standin->script("GetTopicList", GetParam().httpStatus, GetParam().body);
    scrollToEnd();
    ASSERT_TRUE(waitForRequests("GetTopicList", 2));
    ASSERT_TRUE(d->waitFor([&] { return !feed->loadMoreFooter()->isRefreshing(); }));
    EXPECT_EQ(feed->topicItems().size(), 10);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(feed->loadMoreFooter()->text(), "点击或上拉加载更多");
    EXPECT_EQ(feed->currentPageIndex(), 1);
    EXPECT_EQ(cachedPages(), QList<int>{1});

    feed->tableView()->setContentOffset({0, 0});
    scrollToEnd();
    ASSERT_TRUE(waitForRows(20));
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 2}));
}

INSTANTIATE_TEST_SUITE_P(Feed, LoadMoreFails,
                         ::testing::Values(FailingReply{"ServerError", 500,
                                                        R"({"Status":9,"Msg":"服务器错误"})"},
                                           FailingReply{"StatusWithMessage", 200,
                                                        pageJson(2, 0, topics(10, 100), 1, "忙")},
                                           FailingReply{"Unreadable", 200, "<html>oops</html>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SquareTest, ALoadMoreAnsweredAfterAPullStartedIsDropped) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    // Page 2 held back; a pull starts meanwhile and is answered first.
    standin->hold("GetTopicList", 200, pageJson(2, 0, topics(10, 500)));
    scrollToEnd();
    ASSERT_TRUE(waitForRequests("GetTopicList", 2));
    feed->tableView()->setContentOffset({0, 0});
    feed->refreshHeader()->beginRefreshing();
    d->settle();
    EXPECT_FALSE(feed->loadMoreFooter()->isRefreshing());
    ASSERT_TRUE(waitForRequests("GetTopicList", 3));
    ASSERT_TRUE(d->waitFor([&] { return feed->refreshHeader()->label()->text() == "刷新成功"; }));
    standin->release("GetTopicList");  // the held-back page arrives
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(feed->topicItems().size(), 10);
    for (const auto& t : feed->topicItems()) EXPECT_LT(t->iD.toInt(), 500);
    EXPECT_EQ(cachedPages(), QList<int>{1});
    finishRefresh();
    scrollToEnd();
    ASSERT_TRUE(waitForRows(20));
    EXPECT_EQ(askedPages().last(), 2);
}

// A load-more started while a pull is on its way asks for the page after the old list's end; the
// pull's page 1 replaces that list, so the late page belongs to no list on screen. Appended, it
// skipped the pages between (a topic page) or ended the paging under page 1 (an empty one).
class LoadMoreDuringAPull : public SquareTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadMoreDuringAPull, IsDroppedWhenThePullsPageComes) {
    const bool lateIsEmpty = GetParam();
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    scrollToEnd();
    ASSERT_TRUE(waitForRows(20));
    LoadMoreFooter* footer = feed->loadMoreFooter();

    standin->hold("GetTopicList", 200, pageJson(1, 0, topics(10, 300)));
    feed->tableView()->setContentOffset({0, 0});
    feed->refreshHeader()->beginRefreshing();
    d->settle();
    ASSERT_TRUE(waitForRequests("GetTopicList", 3));
    standin->script("GetTopicList", 200,
                    pageJson(3, 0, lateIsEmpty ? QList<TopicSample>{} : topics(5, 400)), 300);
    scrollToEnd();
    ASSERT_TRUE(waitForRequests("GetTopicList", 4));
    // Back at the top: the new page 1 alone does not reach the footer.
    feed->tableView()->setContentOffset({0, 0});
    d->settle();
    standin->release("GetTopicList");
    ASSERT_TRUE(waitForIdle());

    EXPECT_EQ(feed->topicItems().size(), 10);
    for (const auto& t : feed->topicItems()) EXPECT_LT(t->iD.toInt(), 400);
    EXPECT_EQ(feed->currentPageIndex(), 1);
    EXPECT_EQ(footer->state(), LoadMoreFooter::Idle);
    finishRefresh();
    scrollToEnd();
    ASSERT_TRUE(waitForRequests("GetTopicList", 5));
    EXPECT_EQ(askedPages().last(), 2);
}

INSTANTIATE_TEST_SUITE_P(Feed, LoadMoreDuringAPull, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EmptyPage" : "TopicPage"; });

// A page asked for before the session ended (a sign-out, a changed password) and answered after
// is shown but not cached: the next student's offline feed would show this one's likes.
TEST_F(SquareTest, APageAnsweredAfterTheSessionEndedIsNotCached) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    ASSERT_EQ(cachedPages(), QList<int>{1});

    standin->hold("GetTopicList", 200, pageJson(2, 0, topics(10, 500)));
    scrollToEnd();
    ASSERT_TRUE(waitForRequests("GetTopicList", 2));
    ZTSQLitManager::sharemanager().forgetSignedInSession();
    standin->release("GetTopicList");
    ASSERT_TRUE(waitForRows(20));
    EXPECT_TRUE(cachedPages().isEmpty()) << "load more";

    standin->hold("GetTopicList");
    feed->tableView()->setContentOffset({0, 0});
    feed->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForRequests("GetTopicList", 3));
    ZTSQLitManager::sharemanager().forgetSignedInSessionLater();
    standin->release("GetTopicList");
    ASSERT_TRUE(d->waitFor([&] { return feed->refreshHeader()->label()->text() == "刷新成功"; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(cachedPages().isEmpty()) << "refresh";

    // A page asked for in the new session is cached again.
    finishRefresh();
    feed->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForRequests("GetTopicList", 4));
    ASSERT_TRUE(d->waitFor([&] { return cachedPages() == QList<int>{1}; }));
}

TEST_F(SquareTest, OfflineRefreshShowsTheCachedPageAndWritesNothing) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    const qint64 count = feed->newInfoNumber();
    finishRefresh();
    scrollToEnd();
    ASSERT_TRUE(waitForRows(20));
    ASSERT_EQ(cachedPages(), (QList<int>{1, 2}));
    // Mark the stored rows: a save would write them anew.
    ZTSQLitManager::sharemanager().recordSet("UPDATE T_Square_topicList SET userID = 'kept'",
                                             [](ZTSQLitManager::Rows) {});

    ZTSQLiteTool::shareTool().setNetFlag(false);
    stopStandIn();
    feed->tableView()->setContentOffset({0, 0});
    feed->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(d->waitFor(
        [&] { return feed->refreshHeader()->label()->text() != "努力刷新中..."; }, 15000));
    EXPECT_EQ(feed->refreshHeader()->label()->text(), "刷新失败，请检查网络设置！");
    EXPECT_EQ(feed->topicItems().size(), 10);
    EXPECT_EQ(feed->topicItems().first()->iD, "25");
    EXPECT_EQ(feed->newInfoNumber(), count);
    EXPECT_FALSE(d->hudVisible());
    QStringList users;
    ZTSQLitManager::sharemanager().recordSet("SELECT userID FROM T_Square_topicList",
                                             [&](ZTSQLitManager::Rows rows) {
                                                 for (const auto& r : *rows)
                                                     users << r.value("userID").toString();
                                             });
    EXPECT_EQ(users, (QStringList{"kept", "kept"}));
}

TEST_F(SquareTest, FirstStartOfflineWithNothingCachedShowsAnEmptyList) {
    ZTSQLiteTool::shareTool().setNetFlag(false);
    stopStandIn();
    openFeed();
    ASSERT_TRUE(d->waitFor(
        [&] { return feed->refreshHeader()->label()->text() == "刷新失败，请检查网络设置！"; },
        15000));
    EXPECT_EQ(feed->tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_TRUE(cachedPages().isEmpty());
}

// A failed refresh toasts the feed's own text, never the server's, and keeps the list; with
// the network flag on the header still reports success.
class RefreshFails : public SquareTest, public ::testing::WithParamInterface<FailingReply> {};

TEST_P(RefreshFails, ToastsAndKeepsTheList) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    standin->script("GetTopicList", GetParam().httpStatus, GetParam().body);
    feed->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(d->waitFor([&] { return d->hudVisible(); }));
    EXPECT_EQ(d->hudText(), "服务器开小差了···");
    EXPECT_EQ(feed->refreshHeader()->label()->text(), "刷新成功");
    EXPECT_EQ(feed->topicItems().size(), 10);
    EXPECT_EQ(feed->topicItems().first()->iD, "25");
    finishRefresh();
    EXPECT_EQ(feed->refreshHeader()->state(), RefreshHeader::Idle);
}

INSTANTIATE_TEST_SUITE_P(
    Feed, RefreshFails,
    ::testing::Values(FailingReply{"StatusWithMessage", 200,
                                   pageJson(1, 0, topics(3, 300), 1, "服务器忙")},
                      FailingReply{"ServerError", 500, R"({"Status":9,"Msg":"服务器错误"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SquareTest, NewMessageCountShowsAHeaderThatALaterZeroLeaves) {
    standin->script("GetTopicList", 200, pageJson(1, 3, topics(4)));
    openFeed();
    ASSERT_TRUE(waitForRows(4));
    auto* header = qobject_cast<ZTSquareNewInfosCell*>(feed->tableView()->tableHeaderView());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), 60);
    EXPECT_EQ(header->infoButton()->title(), "   3条新消息   ");
    EXPECT_TRUE(header->isVisible());
    // Above the first row.
    EXPECT_LE(header->geometry().bottom(), feed->tableView()->cellForRow({0, 0})->geometry().top());
    EXPECT_EQ(feed->newInfoNumber(), 3);

    finishRefresh();
    standin->script("GetTopicList", 200, pageJson(1, 0, topics(4)));
    feed->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForRequests("GetTopicList", 2));
    ASSERT_TRUE(waitForRows(4));
    EXPECT_EQ(feed->tableView()->tableHeaderView(), header);
    EXPECT_EQ(header->infoButton()->title(), "   3条新消息   ");

    // A tap zeroes the count and takes the header away.
    d->tap(header->infoButton());
    EXPECT_EQ(feed->newInfoNumber(), 0);
    EXPECT_EQ(feed->tableView()->tableHeaderView()->height(), 0);
}

namespace {

// The row of the feed the focus is on (in its card or on a control of it), else -1.
int focusedRow(ZTSqaureController* feed, QWidget* focused) {
    for (QWidget* w = focused; w; w = w->parentWidget()) {
        auto* cell = qobject_cast<platform::TableViewCell*>(w);
        const auto ip = cell ? feed->tableView()->indexPathForCell(cell) : std::nullopt;
        if (ip) return ip->row;
    }
    return -1;
}

}  // namespace

// From the keyboard: Down goes through every row and on to the footer at the end of what is
// loaded, which loads the next page as scrolling there does, the focus going on to the first row
// that came; at the end the footer says all is loaded.
TEST_F(SquareTest, DownGoesThroughEveryPageOfTheFeed) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    LoadMoreFooter* footer = feed->loadMoreFooter();
    for (int i = 0; i < 60 && focusedRow(feed, d->focused()) != 0; ++i) d->press(Qt::Key_Tab);
    QList<int> reached = {focusedRow(feed, d->focused())};
    for (int i = 0; i < 40; ++i) {
        d->press(Qt::Key_Down);
        if (d->focused() == footer) {
            ASSERT_TRUE(d->waitFor([&] {
                return d->focused() != footer || footer->state() == LoadMoreFooter::NoMoreData;
            }));
            if (d->focused() == footer) break;
        }
        reached << focusedRow(feed, d->focused());
    }
    QList<int> every;
    for (int row = 0; row < 25; ++row) every << row;
    EXPECT_EQ(reached, every);
    EXPECT_EQ(d->focused(), footer);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(footer)->text(QAccessible::Name),
              "已经全部加载完毕");
    // Tab from the end goes on past the list, not back up into its rows; Shift+Tab comes back.
    d->press(Qt::Key_Tab);
    EXPECT_FALSE(feed->tableView()->isAncestorOf(d->focused()));
    d->press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(d->focused(), footer);
    d->press(Qt::Key_Up);
    EXPECT_EQ(focusedRow(feed, d->focused()), 24);
}

// Tab reaches the rows out of sight, Shift+Tab goes back up through them, and both Shift+Tab and
// Up from the first row bring the header (the new-message button) back in sight.
TEST_F(SquareTest, TabReachesRowsOutOfSightAndTheHeaderComesBack) {
    standin->script("GetTopicList", 200, pageJson(1, 3, topics(10)));
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    auto* header = qobject_cast<ZTSquareNewInfosCell*>(feed->tableView()->tableHeaderView());
    ASSERT_NE(header, nullptr);
    QWidget* newInfos = header->infoButton();
    for (int i = 0; i < 100 && focusedRow(feed, d->focused()) != 9; ++i) d->press(Qt::Key_Tab);
    ASSERT_EQ(focusedRow(feed, d->focused()), 9);
    EXPECT_TRUE(newInfos->visibleRegion().isEmpty()) << "scrolled away";
    for (int i = 0; i < 100 && d->focused() != newInfos; ++i)
        d->press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(d->focused(), newInfos);
    EXPECT_FALSE(newInfos->visibleRegion().isEmpty());

    d->press(Qt::Key_Tab);
    ASSERT_EQ(focusedRow(feed, d->focused()), 0);
    for (int i = 0; i < 9; ++i) d->press(Qt::Key_Down);
    ASSERT_EQ(focusedRow(feed, d->focused()), 9);
    EXPECT_TRUE(newInfos->visibleRegion().isEmpty());
    for (int i = 0; i < 10; ++i) d->press(Qt::Key_Up);
    EXPECT_EQ(d->focused(), newInfos);
    EXPECT_FALSE(newInfos->visibleRegion().isEmpty());
}

TEST_F(SquareTest, ALikeTogglesInPlaceAndQuickTapsSendOneRequest) {
    QList<TopicSample> page = topics(10, 40);
    page[0].likes = 4;
    page[0].authorId = "10002";
    standin->script("GetTopicList", 200, pageJson(1, 0, page));
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    ZTTopicItemCell* cell = cellAt(0);
    platform::Button* like = cell->topicItemView()->likeButton();
    EXPECT_EQ(like->currentTitle(), "4");
    EXPECT_EQ(like->currentImage().name(), "like");

    // A like: nothing is sent for 0.5 s, then the count and the pressed image come at once.
    d->tap(like);
    d->advance(499);
    EXPECT_EQ(like->currentTitle(), "4");
    d->advance(1);
    EXPECT_EQ(like->currentTitle(), "5");
    EXPECT_TRUE(like->isSelected());
    EXPECT_EQ(like->currentImage().name(), "like_press");
    ASSERT_TRUE(waitForRequests("TopicLike", 1));
    QJsonObject form = standin->requests("TopicLike").last().toObject().value("form").toObject();
    EXPECT_EQ(form.value("TopicID").toString(), "40");
    EXPECT_EQ(form.value("TargetAccountID").toString(), "10002");
    EXPECT_EQ(form.value("isLike").toString(), "true");

    // Again: unliked, 4.
    d->tap(like);
    d->advance(500);
    EXPECT_EQ(like->currentTitle(), "4");
    EXPECT_FALSE(like->isSelected());
    ASSERT_TRUE(waitForRequests("TopicLike", 2));
    form = standin->requests("TopicLike").last().toObject().value("form").toObject();
    EXPECT_EQ(form.value("isLike").toString(), "false");

    // Three taps 0.2 s apart on the second row: one request, 0.5 s after the third.
    platform::Button* second = cellAt(1)->topicItemView()->likeButton();
    d->tap(second);
    d->advance(200);
    d->tap(second);
    d->advance(200);
    d->tap(second);
    d->advance(499);
    zt::test::spin(100);
    EXPECT_EQ(standin->countOf("TopicLike"), 2);
    d->advance(1);
    ASSERT_TRUE(waitForRequests("TopicLike", 3));
    zt::test::spin(200);
    EXPECT_EQ(standin->countOf("TopicLike"), 3);
    form = standin->requests("TopicLike").last().toObject().value("form").toObject();
    EXPECT_EQ(form.value("TopicID").toString(), "41");
    EXPECT_EQ(second->currentTitle(), "1");
}

// A refresh read while a like is on its way may predate it: the row keeps showing the like (and
// its count) the student asked for, so the next tap unlikes.
TEST_F(SquareTest, ARefreshWhileALikeIsOnItsWayKeepsTheRowLiked) {
    QList<TopicSample> page = topics(10, 40);
    page[0].likes = 4;
    standin->script("GetTopicList", 200, pageJson(1, 0, page));
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    standin->hold("TopicLike");
    d->tap(cellAt(0)->topicItemView()->likeButton());
    d->advance(500);
    ASSERT_TRUE(waitForRequests("TopicLike", 1));

    standin->script("GetTopicList", 200, pageJson(1, 0, page));
    feed->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitForRequests("GetTopicList", 2));
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    platform::Button* like = cellAt(0)->topicItemView()->likeButton();
    EXPECT_TRUE(like->isSelected());
    EXPECT_EQ(like->currentTitle(), "5");
    EXPECT_TRUE(feed->topicItems().first()->isLike);

    standin->release("TopicLike");
    ASSERT_TRUE(waitForIdle());
    d->tap(like);
    d->advance(500);
    ASSERT_TRUE(waitForRequests("TopicLike", 2));
    EXPECT_EQ(
        standin->requests("TopicLike").last().toObject()["form"].toObject()["isLike"].toString(),
        "false");
    EXPECT_EQ(like->currentTitle(), "4");
}

TEST_F(SquareTest, ALikedCountSurvivesScrollingAndAReusedCardShowsItsOwnState) {
    QList<TopicSample> page = topics(10, 60);
    page[0].likes = 4;
    standin->script("GetTopicList", 200, pageJson(1, 0, page));
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    ZTTopicItemCell* first = cellAt(0);
    d->tap(first->topicItemView()->likeButton());
    d->advance(500);
    ASSERT_EQ(first->topicItemView()->likeButton()->currentTitle(), "5");

    // Scrolled away, the liked row's widget serves another, unliked topic.
    platform::TableView* table = feed->tableView();
    table->setContentOffset({0, table->maxOffsetY()});
    d->settle();
    ASSERT_EQ(cellAt(0), nullptr);
    int reusedRow = -1;
    for (int row = 1; row < 10; ++row)
        if (cellAt(row) == first) reusedRow = row;
    ASSERT_GE(reusedRow, 0);
    EXPECT_FALSE(first->topicItemView()->likeButton()->isSelected());
    EXPECT_EQ(first->topicItemView()->likeButton()->currentImage().name(), "like");
    EXPECT_EQ(first->topicItemView()->likeButton()->currentTitle(), "0");

    // Back at the top the liked topic shows its count and state again.
    table->setContentOffset({0, 0});
    d->settle();
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_EQ(cellAt(0)->topicItemView()->likeButton()->currentTitle(), "5");
    EXPECT_TRUE(cellAt(0)->topicItemView()->likeButton()->isSelected());
}

// A tap waits half a second before it counts, and the card may show another topic by then: a
// list reloaded under it (the next page coming in) or scrolled. The tap was for the topic the
// student saw, so it lapses; it never likes or opens the topic that now sits in that card.
TEST_F(SquareTest, ATapWhoseCardShowsAnotherTopicBeforeItCountsLapses) {
    standin->script("GetTopicList", 200, pageJson(1, 0, topics(10, 60)));
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    platform::TableView* table = feed->tableView();
    const int pushedBefore = int(nav->viewControllers().size());

    // Scrolled away within the half second.
    ZTTopicItemView* card = cellAt(0)->topicItemView();
    d->tap(card->likeButton());
    d->tap(card->commentButton());
    table->setContentOffset({0, table->maxOffsetY() / 2});
    d->settle();
    ASSERT_EQ(cellAt(0), nullptr);
    d->advance(500);
    zt::test::spin(200);
    EXPECT_EQ(standin->countOf("TopicLike"), 0);
    EXPECT_EQ(int(nav->viewControllers().size()), pushedBefore);

    // The next page comes in within the half second after a like on the last row.
    standin->hold("GetTopicList", 200, pageJson(2, 0, topics(10, 100)));
    scrollToEnd();
    ASSERT_TRUE(waitForRequests("GetTopicList", 2));
    int last = 9;
    while (last > 0 && !cellAt(last)) --last;
    ASSERT_NE(cellAt(last), nullptr);
    const QString tapped = feed->topicItems().at(last)->iD;
    d->tap(cellAt(last)->topicItemView()->likeButton());
    standin->release("GetTopicList");
    ASSERT_TRUE(waitForRows(20));
    d->advance(500);
    zt::test::spin(200);
    // Liked as tapped when its card still shows it, else not at all; never another topic.
    for (const auto& request : standin->requests("TopicLike"))
        EXPECT_EQ(request.toObject().value("form").toObject().value("TopicID").toString(), tapped);
    for (const auto& topic : feed->topicItems())
        if (topic->iD != tapped) EXPECT_FALSE(topic->isLike) << topic->iD.toStdString();

    // A card that keeps its topic keeps the tap.
    ZTTopicItemView* kept = cellAt(last)->topicItemView();
    const QString keptId = feed->topicItems().at(last)->iD;
    const int likesBefore = standin->countOf("TopicLike");
    d->tap(kept->likeButton());
    d->advance(500);
    ASSERT_TRUE(waitForRequests("TopicLike", likesBefore + 1));
    EXPECT_EQ(standin->requests("TopicLike")
                  .last()
                  .toObject()
                  .value("form")
                  .toObject()
                  .value("TopicID")
                  .toString(),
              keptId);
}

TEST_F(SquareTest, ARowTapOfflinePushesTheErrorScreen) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    ZTSQLiteTool::shareTool().setNetFlag(false);
    d->tap(cellAt(0)->topicItemView()->contentLabel());
    d->settle();
    EXPECT_EQ(d->navigationStackNames(),
              (QStringList{"ZTSqaureController", "ZTErrorViewController"}));
}

TEST_F(SquareTest, ALowMemoryNoticeEmptiesTheImageCachesMemory) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    const QUrl photo(photoUrl(1));
    bool loaded = false;
    platform::ImageCache::shared().load(photo, feed,
                                        [&](const platform::Image&, auto) { loaded = true; });
    ASSERT_TRUE(d->waitFor([&] { return loaded; }));
    ASSERT_TRUE(platform::ImageCache::shared().imageFromMemory(photo).has_value());
    platform::Application::shared().receiveMemoryWarning();
    EXPECT_FALSE(platform::ImageCache::shared().imageFromMemory(photo).has_value());
}

TEST_F(SquareTest, RepliesArrivingAfterTheFeedIsGoneAreDropped) {
    standin->hold("GetTopicList", 200, pageJson(1, 3, topics(4)));
    openFeed();
    ASSERT_TRUE(waitForRequests("GetTopicList", 1));
    d->show(new platform::ViewController());
    d->settle();
    standin->release("GetTopicList");
    ASSERT_TRUE(waitForIdle());
    d->advance(1000);
    SUCCEED();
}

// A page appended measures only its own rows (those near the view), never the rows loaded
// before it; a topic the detail hands back with another text is measured again, alone.
TEST_F(SquareTest, APageInMeasuresOnlyItsOwnRowsAndAChangedTextMeasuresAgain) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    platform::TableView* table = feed->tableView();
    standin->hold("GetTopicList", 200, pageJson(2, 0, topics(10, 101)));
    scrollToEnd();
    ASSERT_TRUE(waitForRequests("GetTopicList", 2));
    const int before = table->measuredRowCount();
    standin->release("GetTopicList");
    ASSERT_TRUE(waitForRows(20));
    EXPECT_LE(table->measuredRowCount() - before, 10);
    EXPECT_EQ(table->numberOfRows(0), 20);

    // The last row comes back from its detail with a longer text: it alone is measured again
    // and shown at its new height.
    auto longer = std::make_shared<ZTTopicItem>(*feed->topicItems().at(19));
    longer->content = QString(120, QChar(0x5b57));
    const int measured = table->measuredRowCount();
    const double oldHeight = table->rectForRow({0, 19}).height();
    feed->squareDetailDissmiss(longer, 19);
    EXPECT_LE(table->measuredRowCount() - measured, 1);
    table->scrollToRow({0, 19});
    EXPECT_EQ(table->rectForRow({0, 19}).height(),
              feed->heightForRow(table, platform::IndexPath::forRow(19)));
    EXPECT_GT(table->rectForRow({0, 19}).height(), oldHeight);
}
