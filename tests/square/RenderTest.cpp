// Renders of the feed for a person to look at (build/screens/square-*.png): cards with 0, 1, 4
// and 9 photos under the new-message header, the refresh header pulled, refreshing and ended,
// and the footer's three states.

#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/TableView.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareRefreshHeader.h"
#include "square/ZTSquareTopicItemImageCell.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/square/SquareTestSupport.h"
#include "tests/support/TestEnv.h"

using zt::test::pageJson;
using zt::test::SquareTest;
using zt::test::TopicSample;

namespace {

// Whether every photo in sight has arrived.
bool photosLoaded(ZTSqaureController* feed) {
    for (auto* cell : feed->tableView()->visibleCells()) {
        auto* topic = static_cast<ZTTopicItemCell*>(cell);
        for (auto* item : topic->topicItemView()->imagesCollectionView()->visibleCells()) {
            auto* photo = static_cast<ZTSquareTopicItemImageCell*>(item);
            if (!photo->imageView()->image().name().isEmpty()) return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(SquareTest, RendersTheFeedWithCardsAndTheNewMessageHeader) {
    const QList<int> counts = {0, 1, 4, 9};
    const QStringList texts = {
        "期末考试周，大家加油！图书馆四楼的窗边是最好的自习位置，安静又明亮。",
        "宿舍楼下的猫又胖了一圈。", "周末社团招新，欢迎来摄影社看看~", "分享一下今天的晚霞。"};
    QList<TopicSample> page;
    for (int i = 0; i < counts.size(); ++i) {
        TopicSample t;
        t.id = QString::number(i + 1);
        t.content = texts[i];
        t.likes = i * 3;
        t.isLike = i == 1;
        t.gender = 1 + i % 2;
        t.nickname = i == 0 ? QStringLiteral("<b>x</b>") : QStringLiteral("小雨");
        for (int p = 0; p < counts[i]; ++p) t.photos << photoUrl(1 + p % 6);
        page << t;
    }
    standin->script("GetTopicList", 200, pageJson(1, 3, page));
    openFeed();
    ASSERT_TRUE(waitForRows(4));
    finishRefresh();
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-feed-top");
    feed->tableView()->scrollToRow({0, 2});
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-feed-4-photos");
    // The last row in sight asks for page 2: it waits until the render is taken, so the footer
    // shows it loading on every run.
    standin->hold("GetTopicList");
    feed->tableView()->scrollToRow({0, 3});
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-feed-9-photos");
    standin->release("GetTopicList");
}

TEST_F(SquareTest, RendersTheRefreshHeaderAndTheFooterStates) {
    standin->hold("GetTopicList");  // the first refresh runs until its render is taken
    openFeed();
    d->advance(125);  // a quarter turn
    d->renderWindow("square-header-first-refresh");
    standin->release("GetTopicList");
    ASSERT_TRUE(waitForRows(10));
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-header-ended");
    finishRefresh();

    platform::TableView* table = feed->tableView();
    QTest::mousePress(table, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(table, {100, 130});
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-header-pull-short");
    QTest::mouseMove(table, {100, 175});
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-header-pulled");
    // The refresh's request waits until the refreshing header is drawn.
    standin->hold("GetTopicList");
    QTest::mouseRelease(table, Qt::LeftButton, {}, {100, 175});
    d->advance(200);
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-header-refreshing");
    standin->release("GetTopicList");
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();

    // The footer: idle just in sight, loading while page 2 is held back, then all loaded.
    table->setContentOffset({0, table->maxOffsetY() - 30});
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-footer-idle");
    standin->hold("GetTopicList", 200, pageJson(2, 0, {}));
    scrollToEnd();
    d->advance(160);
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-footer-loading");
    standin->release("GetTopicList");
    ASSERT_TRUE(d->waitFor(
        [&] { return feed->loadMoreFooter()->state() == platform::LoadMoreFooter::NoMoreData; }));
    ASSERT_TRUE(d->waitFor([&] { return photosLoaded(feed); }));
    d->renderWindow("square-footer-all-loaded");
}
