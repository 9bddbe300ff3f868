// The new-messages list against the stand-in: opened from the feed's header, one request, a row
// per message kind with its height, the reply's coloured name, a tap opening the topic, the
// placeholder when there is nothing, small screens, and a list left before its reply.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include "core/Constant.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTSquareNewInfoItem.h"
#include "core/model/ZTTopicItem.h"
#include "core/ui/NSStringExtension.h"
#include "platform/foundation/Config.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/NavigationController.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTSquareNewInfoCommentCell.h"
#include "square/ZTSquareNewInfoLikeCell.h"
#include "square/ZTSquareNewInfoReplyCell.h"
#include "square/ZTSquareNewInfosCell.h"
#include "square/ZTSquareNewInfosController.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/square/SquareTestSupport.h"
#include "tests/support/TestEnv.h"

using zt::test::pageJson;
using zt::test::TopicSample;

namespace {

QJsonObject message(int type, const QString& from, const QString& to, const QString& text,
                    const QString& topic = QStringLiteral("1")) {
    return QJsonObject{{"TopicID", topic}, {"TopicImagePath", ""},      {"Type", type},
                       {"AvatarUrl", ""},  {"SourceAccountName", from}, {"TargetAccountName", to},
                       {"Content", text},  {"Time", "12-14 09:30"}};
}

QString newInfoJson(const QJsonArray& items) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"Status", 0}, {"Msg", ""}, {"Items", items}})
            .toJson(QJsonDocument::Compact));
}

// One message of each kind, and one of a kind this version does not know.
const QJsonArray kEveryKind{message(0, "阿杰", "小明", "写得真好，周末一起去图书馆吧！"),
                            message(1, "小雨", "小明", "好呀，几点？", "2"),
                            message(2, "阿杰", "", ""), message(3, "小雨", "", ""),
                            message(9, "阿杰", "", "新的消息类型")};

class NewInfosTest : public zt::test::SquareTest {
protected:
    // The feed with three new messages; a tap on its header opens the list.
    // held: the reply waits for standin->release("GetNewInfo").
    void openList(const QString& reply, bool held = false) {
        // Both replies are scripted before openFeed, so the feed's first load and the list's
        // request each find theirs waiting; the feed needs one topic row before its header can be
        // read.
        standin->script("GetTopicList", 200, pageJson(1, 3, {TopicSample{}}));
        // With held set, the GetNewInfo reply stays back until release, so a test can leave the
        // list while its request is still open.
        if (held)
            standin->hold("GetNewInfo", 200, reply);
        else
            standin->script("GetNewInfo", 200, reply);
        openFeed();
        // A failed ASSERT inside this void helper returns from openList only; the calling test
        // goes on, so later steps may meet a null list().
        ASSERT_TRUE(waitForRows(1));
        // The refresh is finished so that the header view is in place before it is fetched and
        // cast.
        finishRefresh();
        header = qobject_cast<ZTSquareNewInfosCell*>(feed->tableView()->tableHeaderView());
        ASSERT_NE(header, nullptr);
        // The count title carries three spaces of padding on each side, and the comparison
        // includes them.
        ASSERT_EQ(header->infoButton()->currentTitle(), "   3条新消息   ");
        d->tap(header->infoButton());
        // settle lets the push finish, so topViewController is the new list and not the feed.
        d->settle();
        ASSERT_NE(list(), nullptr);
    }
    // list() and the helpers below read the top controller, so they are meaningful only after
    // openList has pushed the list; row and heightOf call list() without a null check.
    ZTSquareNewInfosController* list() const {
        return qobject_cast<ZTSquareNewInfosController*>(d->topViewController());
    }
    bool waitForReply() {
        // The reply counts as arrived once the list holds a parsed sqaureNewInfo, not when the
        // request is merely sent.
        return d->waitFor([&] { return list() && list()->sqaureNewInfo(); });
    }
    platform::TableViewCell* row(int i) const { return list()->tableView()->cellForRow({0, i}); }
    // Asks the controller's row-height method directly rather than measuring a laid-out cell, so
    // the value does not depend on scrolling or layout.
    qreal heightOf(int i) const { return list()->heightForRow(list()->tableView(), {0, i}); }

    ZTSquareNewInfosCell* header = nullptr;
};

// Opening the list clears the feed's count and collapses its header to zero height, and exactly
// one GetNewInfo request goes out.
TEST_F(NewInfosTest, TheHeaderOpensTheListWithARowPerKind) {
    openList(newInfoJson(kEveryKind));
    EXPECT_EQ(list()->title(), "动态消息");
    EXPECT_EQ(feed->newInfoNumber(), 0);
    EXPECT_EQ(feed->tableView()->tableHeaderView()->height(), 0);
    ASSERT_TRUE(waitForReply());
    EXPECT_EQ(standin->countOf("GetNewInfo"), 1);
    platform::TableView* table = list()->tableView();
    ASSERT_EQ(table->numberOfRows(0), 5);

    // The kinds and their heights: content + 87; a type-3 like 127; an unknown kind 87.
    EXPECT_NE(qobject_cast<ZTSquareNewInfoCommentCell*>(row(0)), nullptr);
    EXPECT_NE(qobject_cast<ZTSquareNewInfoReplyCell*>(row(1)), nullptr);
    EXPECT_NE(qobject_cast<ZTSquareNewInfoLikeCell*>(row(2)), nullptr);
    EXPECT_NE(qobject_cast<ZTSquareNewInfoLikeCell*>(row(3)), nullptr);
    EXPECT_NE(qobject_cast<ZTSquareNewInfoBaseCell*>(row(4)), nullptr);
    // Comment text is measured at width w - 136 and reply text at w - 116, both at size 15; on a
    // 375-wide screen these are 239 and 259.
    const double w = Constant::screenWidth();
    const double comment =
        NSStringExtension::sizeWithWidth("写得真好，周末一起去图书馆吧！", w - 136, 15).height();
    const double reply =
        NSStringExtension::sizeWithWidth("回复小明:好呀，几点？", w - 116, 15).height();
    EXPECT_NEAR(heightOf(0), comment + 87, 0.01);
    EXPECT_NEAR(heightOf(1), reply + 87, 0.01);
    // A type-2 row is as high as the like image plus 87, type 3 is a fixed 127, and the unknown
    // type 9 has no content part, leaving 87.
    EXPECT_NEAR(heightOf(2), Constant::likePressImage().size().height() + 87, 0.01);
    EXPECT_NEAR(heightOf(3), 127, 0.01);
    EXPECT_NEAR(heightOf(4), 87, 0.01);

    // A reply: only the replied-to name is blue.
    auto* replyRow = static_cast<ZTSquareNewInfoReplyCell*>(row(1));
    EXPECT_EQ(replyRow->textView()->text(), "回复小明:好呀，几点？");
    ASSERT_EQ(replyRow->textView()->formats().size(), 1);
    // The coloured range starts at index 2, just after the two-character prefix, and covers the
    // two characters of the target name, ending before the colon.
    EXPECT_EQ(replyRow->textView()->formats().first().start, 2);
    EXPECT_EQ(replyRow->textView()->formats().first().length, 2);
    EXPECT_EQ(replyRow->textView()->formats().first().format.foreground().color(),
              QColor(19, 157, 235));
    // The source account name goes into its own label, apart from the text.
    EXPECT_EQ(replyRow->reAccountName()->text(), "小雨");
    EXPECT_EQ(replyRow->commentTime()->text(), "12-14 09:30");
    // The student's own avatar stands on the right of every row.
    EXPECT_EQ(replyRow->myAvator()->geometry().right() + 1, int(w) - 10);
    EXPECT_EQ(static_cast<ZTSquareNewInfoCommentCell*>(row(0))->replayCommentView()->font(),
              platform::systemFont(15));
}

TEST_F(NewInfosTest, RendersEveryKindWithBothAvatars) {
    // The account avatar and the message avatars use different photos, so the render shows both
    // images and the wait can tell them apart.
    Constant::globalAccount()->setAvatarUrl(photoUrl(2));
    QJsonArray items;
    for (const auto& item : kEveryKind) {
        QJsonObject withAvatar = item.toObject();
        withAvatar["AvatarUrl"] = photoUrl(1);
        items.append(withAvatar);
    }
    openList(newInfoJson(items));
    ASSERT_TRUE(waitForReply());
    auto* first = static_cast<ZTSquareNewInfoBaseCell*>(row(0));
    // Images load asynchronously; rendering before both are set would capture empty avatar
    // buttons.
    EXPECT_TRUE(d->waitFor([&] {
        return !first->reAccountAvator()->backgroundImage().isNull() &&
               !first->myAvator()->backgroundImage().isNull();
    }));
    d->renderWindow("square-new-infos");
}

// Texts of several lines show whole: each text view is as high as its text at its own width,
// and the row leaves room for it above the time.
TEST_F(NewInfosTest, LongTextsShowWholeInTheirRows) {
    const QString longText =
        QStringLiteral("期末考试周图书馆四楼的窗边是最好的自习位置，安静又明亮，大家一起加油吧！");
    // Guards that the text is long enough to wrap to at least three lines at the row's text width.
    ASSERT_GE(longText.size(), 36);
    openList(newInfoJson(
        {message(0, "阿杰", "小明", longText), message(1, "小雨", "小明", longText, "2")}));
    ASSERT_TRUE(waitForReply());
    d->settle();
    auto* comment = static_cast<ZTSquareNewInfoCommentCell*>(row(0));
    auto* reply = static_cast<ZTSquareNewInfoReplyCell*>(row(1));
    // The comment and the reply rows get the same three checks: full text height, more than two
    // lines, and no overlap with the time label.
    for (auto [cell, text] : {std::pair<ZTSquareNewInfoBaseCell*, platform::Label*>{
                                  comment, comment->replayCommentView()},
                              {reply, reply->textView()}}) {
        EXPECT_GE(text->height(), text->heightForWidth(text->width()))
            << text->text().toStdString();
        EXPECT_GT(text->height(), 2 * QFontMetrics(text->font()).height()) << "three lines";
        // bottom() is the last pixel row of the text, so a value at or above the time's top means
        // the two do not overlap.
        EXPECT_LE(text->geometry().bottom(), cell->commentTime()->geometry().top())
            << text->text().toStdString();
    }
    d->renderWindow("square-new-infos-long");
}

TEST_F(NewInfosTest, ATapOpensTheTopicAndNothingComesBack) {
    openList(newInfoJson(kEveryKind));
    ASSERT_TRUE(waitForReply());
    // The tap lands on the comment text; the detail that opens uses that row's TopicID, "1".
    d->tap(static_cast<ZTSquareNewInfoCommentCell*>(row(0))->replayCommentView());
    d->settle();
    auto* detail = qobject_cast<ZTSquareDetailController*>(d->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->topicItemId(), "1");
    ASSERT_TRUE(d->waitFor([&] { return detail->topicDetail() != nullptr; }));
    d->tap(detail->topicItemView()->likeButton());
    // The driver clock moves 500 ms forward before waiting for the single TopicLike request.
    d->advance(500);
    ASSERT_TRUE(waitForRequests("TopicLike", 1));

    // Back to the same list without a new request; back to the feed with its row unchanged.
    nav->popViewController(false);
    d->settle();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->tableView()->numberOfRows(0), 5);
    // spin gives any late request time to show up before the count is checked.
    zt::test::spin(200);
    EXPECT_EQ(standin->countOf("GetNewInfo"), 1);
    nav->popViewController(false);
    d->settle();
    ASSERT_NE(cellAt(0), nullptr);
    // The like made in the detail leaves the feed's own topic item and its like count title
    // untouched.
    EXPECT_FALSE(feed->topicItems().first()->isLike);
    EXPECT_EQ(cellAt(0)->topicItemView()->likeButton()->currentTitle(), "0");
}

TEST_F(NewInfosTest, NothingToShowLeavesThePlaceholderAndNoToast) {
    struct Case {
        const char* name;
        int status;
        QString body;
    };
    // Four ways to get nothing: an empty list, a non-zero Status, a body that is not JSON, and an
    // HTTP 500 with no body.
    const QList<Case> cases = {{"empty", 200, newInfoJson({})},
                               {"refused", 200, R"({"Status":1,"Msg":"请先登录","Items":[]})"},
                               {"unreadable", 200, "<html></html>"},
                               {"server error", 500, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openList(c.body);
        ASSERT_TRUE(waitForRequests("GetNewInfo", 1));
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(list()->tableView()->numberOfRows(0), 0);
        // The loading placeholder text stays on screen because no rows ever replace it, and no
        // toast is raised.
        EXPECT_NE(d->find(QStringLiteral("加载数据中....")), nullptr);
        EXPECT_FALSE(d->hudVisible());
        if (QString(c.name) == "empty") d->renderWindow("square-new-infos-empty");
        // A fresh driver and cleared request counts let the next case open the feed again and wait
        // for its own single request.
        d.reset();
        d = std::make_unique<zt::test::Driver>();
        standin->resetRequests();
    }
}

TEST_F(NewInfosTest, LeavingBeforeTheReplyShowsNothing) {
    openList(newInfoJson(kEveryKind), true);
    // The list is popped while its reply is still held, so the reply arrives after the controller
    // has left the stack.
    nav->popViewController(false);
    d->settle();
    standin->release("GetNewInfo");
    ASSERT_TRUE(waitForIdle());
    // The late reply must not push anything or show a toast; only the feed remains.
    EXPECT_EQ(d->navigationStackNames(), QStringList{"ZTSqaureController"});
    EXPECT_FALSE(d->hudVisible());
}

TEST_F(NewInfosTest, ASmallScreenShowsSmallerTextWithTheSameHeights) {
    // The setting is cleared by the scope guard even when an ASSERT returns early, so later tests
    // see the default screen.
    platform::Config::shared().set("screen/size", QStringLiteral("320x568"));
    const auto restore =
        qScopeGuard([] { platform::Config::shared().set("screen/size", QString()); });
    d.reset();
    zt::test::Driver::Options options;
    options.screen = QSize(320, 568);
    // The driver is rebuilt with the same 320x568 size, so the window matches the configured
    // screen.
    d = std::make_unique<zt::test::Driver>(options);
    openList(newInfoJson(kEveryKind));
    ASSERT_TRUE(waitForReply());
    auto* comment = static_cast<ZTSquareNewInfoCommentCell*>(row(0));
    auto* reply = static_cast<ZTSquareNewInfoReplyCell*>(row(1));
    // On the small screen the comment text drops to size 12 and the reply text to 14.
    EXPECT_EQ(comment->replayCommentView()->font(), platform::systemFont(12));
    EXPECT_EQ(reply->textView()->font(), platform::systemFont(14));
    // The height is still measured at size 15 with width 320 - 136 = 184, so the smaller font does
    // not change the row height.
    const double measured =
        NSStringExtension::sizeWithWidth("写得真好，周末一起去图书馆吧！", 320 - 136, 15).height();
    EXPECT_NEAR(heightOf(0), measured + 87, 0.01);
}

}  // namespace
