// The topic card: row and part heights for a table of topics measured with the project's own
// text measuring, plain-text names, photos that cannot load, the gender mark, and the counts
// and taps the card hands to its screen.

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/model/ZTTopicAccountItem.h"
#include "core/model/ZTTopicItem.h"
#include "core/ui/NSStringExtension.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareTopicItemImageCell.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/square/SquareTestSupport.h"
#include "tests/support/TestEnv.h"

using zt::test::pageJson;
using zt::test::SquareTest;
using zt::test::TopicSample;

namespace {

// The grid's height for n photos, three to a row: rows x (side + 5) + 10.
double gridHeight(int photos) {
    const double side = (375 - 40) * 0.33;
    const int rows = (photos + 2) / 3;
    return rows * side + rows * 5 + 10;
}

struct CardCase {
    int photos;
    QString content;
};

const QList<CardCase> kCards = {
    {0, QStringLiteral("期末考试周，大家加油！")},
    {1, QStringLiteral("宿舍楼下的猫又胖了一圈。")},
    {3, QStringLiteral("校园里的银杏叶黄了，随手拍几张。银杏大道从图书馆一直延伸到体育馆，"
                       "傍晚的阳光照在树叶上，金灿灿的一片，特别适合拍照。")},
    {4, QStringLiteral("周末社团招新，欢迎来摄影社看看~")},
    {7, QStringLiteral("樱花开了")},
    {9, QStringLiteral("分享一下今天的晚霞。")},
    {2, QString("")},
};

std::shared_ptr<ZTTopicItem> topicWith(int gender, qint64 likes, bool liked) {
    auto topic = std::make_shared<ZTTopicItem>();
    topic->iD = "7";
    topic->content = "篮球场晚上有人一起打球吗？";
    topic->time = "2026-12-14 21:00";
    topic->likeNumber = likes;
    topic->isLike = liked;
    topic->topicAccountItem = std::make_shared<ZTTopicAccountItem>();
    topic->topicAccountItem->iD = "10003";
    topic->topicAccountItem->nickname = "阿杰";
    topic->topicAccountItem->gender = quint64(gender);
    return topic;
}

}  // namespace

TEST_F(SquareTest, RowAndPartHeightsFollowTheTextAndThePhotos) {
    QList<TopicSample> page;
    for (int i = 0; i < kCards.size(); ++i) {
        TopicSample t;
        t.id = QString::number(i + 1);
        t.content = kCards[i].content;
        for (int p = 0; p < kCards[i].photos; ++p) t.photos << photoUrl(1 + p % 6);
        page << t;
    }
    page[0].nickname = "<b>x</b>";
    standin->script("GetTopicList", 200, pageJson(1, 0, page));
    openFeed();
    ASSERT_TRUE(waitForRows(int(kCards.size())));
    platform::TableView* table = feed->tableView();
    for (int row = 0; row < kCards.size(); ++row) {
        const CardCase& c = kCards[row];
        SCOPED_TRACE(
            QStringLiteral("%1 photos, text \"%2\"").arg(c.photos).arg(c.content).toStdString());
        const double text =
            c.content.isEmpty()
                ? 0
                : NSStringExtension::sizeWithWidth(c.content, 375 - 20, 15).height();
        EXPECT_NEAR(table->rectForRow({0, row}).height(), 93 + text + gridHeight(c.photos) + 80,
                    0.01);

        table->scrollToRow({0, row});
        d->settle();
        ZTTopicItemCell* cell = cellAt(row);
        ASSERT_NE(cell, nullptr);
        ZTTopicItemView* card = cell->topicItemView();
        EXPECT_NEAR(card->contentLabel()->height(), c.content.isEmpty() ? 0 : text + 10, 1);
        EXPECT_NEAR(card->imagesCollectionView()->height(), gridHeight(c.photos), 1);
        EXPECT_EQ(card->imagesCollectionView()->numberOfItems(0), c.photos);
        // Everything fits: the time and the buttons end inside the card.
        const int timeBottom =
            card->publishTimeLabel()->geometry().bottom() + card->rootView()->geometry().top();
        EXPECT_LT(timeBottom, card->height());
        EXPECT_EQ(card->likeButton()->geometry().bottom(),
                  card->publishTimeLabel()->geometry().bottom());
    }
    table->scrollToRow({0, 0});
    d->settle();
    EXPECT_EQ(cellAt(0)->topicItemView()->nickNameLabel()->text(), "<b>x</b>");
}

TEST_F(SquareTest, PhotosThatCannotLoadKeepThePlaceholder) {
    TopicSample t;
    t.photos = {photoUrl(1), QStringLiteral("file:///etc/hosts"),
                standin->baseUrl() + "/files/image?id=9999"};
    standin->script("GetTopicList", 200, pageJson(1, 0, {t}));
    openFeed();
    ASSERT_TRUE(waitForRows(1));
    platform::CollectionView* grid = cellAt(0)->topicItemView()->imagesCollectionView();
    auto photo = [&](int i) {
        return static_cast<ZTSquareTopicItemImageCell*>(grid->cellForItem({0, i}))->imageView();
    };
    ASSERT_TRUE(d->waitFor([&] { return photo(0)->image().name().isEmpty(); }));
    EXPECT_FALSE(photo(0)->image().isNull());
    EXPECT_EQ(photo(0)->contentMode(), platform::ImageView::ContentMode::AspectFill);
    zt::test::spin(500);
    EXPECT_EQ(photo(1)->image().name(), "loading");
    EXPECT_EQ(photo(2)->image().name(), "loading");
}

TEST(TopicCard, GenderMarkCountsAndThrottledTaps) {
    zt::test::Driver d;
    auto* card = new ZTTopicItemView();
    card->resize(375, 300);
    d.render(card, "square-card-bare");  // makes sure painting an unbound card is harmless

    // Gender: 1 and 2 have a mark; any other shows none, also on a card that showed one.
    card->bindModelWithTopicItem(topicWith(2, 0, false));
    EXPECT_EQ(card->genderImageView()->image().name(), "female");
    card->bindModelWithTopicItem(topicWith(1, 0, false));
    EXPECT_EQ(card->genderImageView()->image().name(), "male");
    card->bindModelWithTopicItem(topicWith(5, 0, false));
    EXPECT_TRUE(card->genderImageView()->image().isNull());

    // A shown like count that leaves the topic alone; the comment count changes it.
    auto topic = topicWith(1, 3, true);
    card->bindModelWithTopicItem(topic);
    EXPECT_TRUE(card->likeButton()->isSelected());
    card->setNumberOfLike(7);
    EXPECT_EQ(card->likeButton()->currentTitle(), "7");
    EXPECT_EQ(topic->likeNumber, 3);
    card->plusNumberOfComment();
    EXPECT_EQ(topic->commentNumber, 1);
    EXPECT_EQ(card->commentButton()->currentTitle(), "1");
    EXPECT_EQ(card->likeButton()->currentTitle(), "7") << "a comment leaves the like title alone";

    // Comment taps: one delivery 0.5 s after the last of a quick series, with the card's topic;
    // the delegate hears only of likes.
    int comments = 0;
    std::shared_ptr<ZTTopicItem> delivered;
    card->setCommentClickBlock(
        [&](ZTTopicItemView*, const std::shared_ptr<ZTTopicItem>& t, platform::Button*) {
            ++comments;
            delivered = t;
        });
    card->commentButton()->click();
    d.advance(300);
    card->commentButton()->click();
    d.advance(499);
    EXPECT_EQ(comments, 0);
    d.advance(1);
    EXPECT_EQ(comments, 1);
    EXPECT_EQ(delivered, topic);

    // A card that goes away before its throttle ends delivers nothing.
    card->commentButton()->click();
    delete card;
    d.advance(1000);
    EXPECT_EQ(comments, 1);
}

// A count too long for its 60 x 25 button shows whole in a smaller font (down to 60 % of the
// 12-point one), never cut at the button's edge; a short one keeps the font.
TEST(TopicCard, ALongCountShrinksToShowWholeInItsButton) {
    zt::test::Driver d;
    ZTTopicItemView card;
    card.resize(375, 300);
    auto topic = topicWith(1, 0, false);
    card.bindModelWithTopicItem(topic);
    struct Count {
        qint64 number;
        bool shrinks;
    };
    for (const Count c : {Count{12, false}, Count{999, false}, Count{10000, true},
                          Count{99999, true}, Count{1234567, true}}) {
        SCOPED_TRACE(c.number);
        topic->commentNumber = c.number;
        card.bindModelWithTopicItem(topic);
        card.setNumberOfLike(quint64(c.number));
        for (platform::Button* button : {card.commentButton(), card.likeButton()}) {
            ASSERT_EQ(button->size(), QSize(60, 25));
            EXPECT_EQ(button->currentTitle(), QString::number(c.number));
            const QRectF bounds(button->rect());
            EXPECT_GE(button->titleRect().left(), bounds.left() - 0.5);
            EXPECT_LE(button->titleRect().right(), bounds.right() + 0.5) << "the last digit shows";
            EXPECT_GE(button->imageRect().left(), bounds.left() - 0.5) << "so does the picture";
            const int size = button->shownTitleFont().pixelSize();
            if (c.shrinks) {
                EXPECT_LT(size, 12);
                EXPECT_GE(size, 7);
            } else {
                EXPECT_EQ(size, 12);
            }
        }
        if (c.number == 10000) d.render(&card, "square-card-10000-comments");
    }
}
