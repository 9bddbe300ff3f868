// The topic detail against the stand-in: opened from a row or a card's comment button, its
// likers and comments, the like toggle with the liker list, the report back into the feed row,
// comment rows and their heights, and a screen left before its reply.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

#include "account/ZTLoginAction.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTTopicDetailCommentItem.h"
#include "core/model/ZTTopicDetailResponse.h"
#include "core/model/ZTTopicItem.h"
#include "core/ui/NSStringExtension.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareCommentItemCell.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTSquareSendTopicController.h"
#include "square/ZTTopicInputView.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/square/SquareTestSupport.h"
#include "tests/support/TestEnv.h"

using zt::test::commentJson;
using zt::test::detailJson;

class DetailTest : public zt::test::SquareDetailTest {};

TEST_F(DetailTest, ARowTapLoadsTheTopicAndALikeComesBackToTheRow) {
    standin->hold("GetTopic", 200, detailJson(false, {"10003", "10004"}, {}));
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    d->tap(cellAt(0)->topicItemView()->contentLabel());
    d->settle();
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->title(), "动态详情");
    EXPECT_EQ(d->hudText(), "正在加载广场内容...");
    standin->release("GetTopic");
    ASSERT_TRUE(d->waitFor([&] { return detail()->topicDetail() != nullptr; }));
    EXPECT_FALSE(d->hudVisible());
    const QJsonObject query = standin->requests("GetTopic").last().toObject()["query"].toObject();
    EXPECT_EQ(query["TopicID"].toString(), "25");
    EXPECT_TRUE(detail()->likeWrapper()->isVisible());
    EXPECT_EQ(detail()->likeAvatorView()->numberOfItems(0), 2);
    EXPECT_FALSE(detail()->commentWrapper()->isVisible());
    // The likers' area sits right on the card.
    EXPECT_EQ(detail()->likeWrapper()->geometry().top(), detail()->topicItemView()->height());

    // Like: the opposite state is sent, the own avatar is appended, the count is the likers.
    like();
    ASSERT_TRUE(waitForRequests("TopicLike", 1));
    const QJsonObject form = standin->requests("TopicLike").last().toObject()["form"].toObject();
    EXPECT_EQ(form["TopicID"].toString(), "25");
    EXPECT_EQ(form["TargetAccountID"].toString(), "10002");
    EXPECT_EQ(form["isLike"].toString(), "true");
    EXPECT_EQ(detail()->topicDetail()->likeAccountItems.size(), 3);
    EXPECT_EQ(detail()->topicDetail()->likeAccountItems.last()->iD, kOwnId);
    EXPECT_EQ(detail()->likeAvatorView()->numberOfItems(0), 3);
    EXPECT_EQ(detail()->topicItemView()->likeButton()->currentTitle(), "3");
    EXPECT_TRUE(analytics.calls.contains("event:SqureLike_ID"));

    // Back: the feed row shows that count and state.
    nav->popViewController(true);
    d->settle();
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_EQ(cellAt(0)->topicItemView()->likeButton()->currentTitle(), "3");
    EXPECT_TRUE(cellAt(0)->topicItemView()->likeButton()->isSelected());
    EXPECT_EQ(feed->topicItems().first()->iD, "25");
}

// A like tapped on a card and the card opened at once: the like still waits for the card's
// half second, or is on its way at the service, while the detail's topic is read. The detail
// shows it liked all the same, the row takes that back, and the service ends liked with one
// request.
struct LikeOnItsWayCase {
    const char* name;
    bool heldByTheService;  // else held by the card's throttle
};

class LikeOnItsWay : public DetailTest, public ::testing::WithParamInterface<LikeOnItsWayCase> {};

TEST_P(LikeOnItsWay, ShowsLikedInTheDetailAndTheRowAndIsSentOnce) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    ZTTopicItemView* card = cellAt(0)->topicItemView();
    ASSERT_FALSE(card->likeButton()->isSelected());
    const QString topicId = feed->topicItems().first()->iD;
    if (GetParam().heldByTheService) {
        standin->hold("TopicLike");
        d->tap(card->likeButton());
        d->advance(500);
        ASSERT_TRUE(waitForRequests("TopicLike", 1));
    } else {
        d->tap(card->likeButton());
    }
    d->tap(card->contentLabel());
    d->settle();
    ASSERT_NE(detail(), nullptr);
    ASSERT_TRUE(d->waitFor([&] { return detail()->topicDetail() != nullptr; }));
    if (!GetParam().heldByTheService) {
        d->advance(500);
        ASSERT_TRUE(waitForRequests("TopicLike", 1));
    }
    const auto likers = [&] {
        QStringList ids;
        for (const auto& liker : detail()->topicDetail()->likeAccountItems) ids << liker->iD;
        return ids;
    };
    platform::Button* likeButton = detail()->topicItemView()->likeButton();
    EXPECT_TRUE(likeButton->isSelected());
    EXPECT_EQ(likers().count(kOwnId), 1);
    EXPECT_TRUE(detail()->likeWrapper()->isVisible());
    EXPECT_EQ(detail()->likeAvatorView()->numberOfItems(0), likers().size());
    EXPECT_EQ(likeButton->currentTitle(), QString::number(likers().size()));
    const QString count = likeButton->currentTitle();

    if (GetParam().heldByTheService) standin->release("TopicLike");
    ASSERT_TRUE(waitForIdle());
    nav->popViewController(false);
    d->settle();
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_TRUE(cellAt(0)->topicItemView()->likeButton()->isSelected());
    EXPECT_EQ(cellAt(0)->topicItemView()->likeButton()->currentTitle(), count);
    EXPECT_TRUE(feed->topicItems().first()->isLike);

    // The service holds the like: the topic read anew shows it, and nothing more was sent.
    d->tap(cellAt(0)->topicItemView()->contentLabel());
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return detail() && detail()->topicDetail(); }));
    EXPECT_TRUE(detail()->topicDetail()->topic->isLike);
    EXPECT_EQ(likers().count(kOwnId), 1);
    EXPECT_TRUE(detail()->topicItemView()->likeButton()->isSelected());
    EXPECT_EQ(standin->countOf("TopicLike"), 1);
    const QJsonObject form = standin->requests("TopicLike").first().toObject()["form"].toObject();
    EXPECT_EQ(form["TopicID"].toString(), topicId);
    EXPECT_EQ(form["isLike"].toString(), "true");
}

INSTANTIATE_TEST_SUITE_P(Held, LikeOnItsWay,
                         ::testing::Values(LikeOnItsWayCase{"ByTheCardsThrottle", false},
                                           LikeOnItsWayCase{"ByTheService", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailTest, UnlikesTouchOnlyTheOwnLikerAndAnEmptyAreaKeepsItsPlace) {
    // Liked, but the likers hold no own entry: nothing is removed, the count stays the likers.
    standin->script("GetTopic", 200, detailJson(true, {"10003"}, {}));
    openFirstRow();
    like();
    EXPECT_EQ(detail()->topicDetail()->likeAccountItems.size(), 1);
    EXPECT_EQ(detail()->topicItemView()->likeButton()->currentTitle(), "1");
    EXPECT_FALSE(detail()->topicItemView()->likeButton()->isSelected());
    // The service has answered: the next reading is the service's own.
    ASSERT_TRUE(waitForRequests("TopicLike", 1));
    ASSERT_TRUE(waitForIdle());
    nav->popViewController(true);
    d->settle();

    // Withdrawing the only like hides the likers' area; the comments do not move up.
    const QJsonArray comments{commentJson("10003", "阿杰", "10003", "阿杰", "欢迎欢迎！")};
    standin->script("GetTopic", 200, detailJson(true, {kOwnId}, comments));
    d->tap(cellAt(0)->topicItemView()->contentLabel());
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return detail() && detail()->topicDetail(); }));
    const int commentsTop = detail()->commentWrapper()->geometry().top();
    like();
    EXPECT_FALSE(detail()->likeWrapper()->isVisible());
    EXPECT_EQ(detail()->topicItemView()->likeButton()->currentTitle(), "0");
    EXPECT_EQ(detail()->commentWrapper()->geometry().top(), commentsTop);
}

TEST_F(DetailTest, WithoutLikersTheCommentsStartThirtyBelowTheCard) {
    const QJsonArray comments{
        commentJson("10003", "阿杰", "10003", "阿杰", "你好呀"),
        commentJson("10004", "小雨", "10002", "小雨", "沙发"),   // to the author: plain
        commentJson(kOwnId, "小明", "10003", "阿杰", "谢谢~"),   // a reply
        commentJson("10003", "阿杰", "10004", "", "名字空着")};  // a reply without a name
    standin->script("GetTopic", 200, detailJson(false, {}, comments));
    openFirstRow();
    EXPECT_FALSE(detail()->likeWrapper()->isVisible());
    EXPECT_TRUE(detail()->commentWrapper()->isVisible());
    EXPECT_EQ(detail()->commentWrapper()->geometry().top(),
              detail()->topicItemView()->height() + 30);

    platform::TableView* list = detail()->commentTableView();
    ASSERT_EQ(list->numberOfRows(0), 4);
    auto row = [&](int i) {
        return static_cast<ZTSquareCommentItemCell*>(list->cellForRow({0, i}));
    };
    EXPECT_EQ(row(0)->textView()->text(), "你好呀");
    EXPECT_EQ(row(1)->textView()->text(), "沙发");
    EXPECT_TRUE(row(1)->textView()->formats().isEmpty());
    EXPECT_EQ(row(2)->textView()->text(), "回复 阿杰:谢谢~");
    ASSERT_EQ(row(2)->textView()->formats().size(), 1);
    const auto name = row(2)->textView()->formats().first();
    EXPECT_EQ(name.start, 3);
    EXPECT_EQ(name.length, 2);
    EXPECT_EQ(name.format.foreground().color(), QColor(19, 157, 235));
    EXPECT_EQ(row(3)->textView()->text(), "回复 :名字空着");
    EXPECT_TRUE(row(3)->textView()->formats().isEmpty());
    // The 14-pt text stands 8 below the top of a box measured for its own font.
    for (int i = 0; i < 4; ++i) {
        const platform::Label* text = row(i)->textView();
        EXPECT_EQ(text->height(), text->heightForWidth(text->width()) + 16) << i;
        EXPECT_LE(text->geometry().bottom(), row(i)->height()) << i;
    }
}

// A popular topic: its ten thousand comments have rows only in sight, measured only near the
// view; the card and the likers are the list's header and scroll with the comments, and the
// comments' grey area reaches the last row.
TEST_F(DetailTest, TenThousandCommentsMakeRowsOnlyInSightUnderTheCardAndLikers) {
    QJsonArray comments;
    for (int i = 0; i < 10000; ++i)
        comments.append(commentJson("10003", "阿杰", i % 2 ? "10004" : "10003", "小雨",
                                    QStringLiteral("第%1条评论").arg(i)));
    standin->script("GetTopic", 200, detailJson(false, {"10003"}, comments));
    openFirstRow();
    platform::TableView* list = detail()->commentTableView();
    ASSERT_EQ(list->numberOfRows(0), 10000);
    EXPECT_LE(list->createdCellCount(), 12);
    EXPECT_LE(list->measuredRowCount(), 40);
    EXPECT_EQ(detail()->headerView()->height(), detail()->commentWrapper()->geometry().top());
    EXPECT_EQ(list->rectForRow({0, 0}).top(), detail()->commentWrapper()->geometry().top());

    const QPoint card = detail()->topicItemView()->mapTo(detail()->view(), QPoint());
    list->setContentOffset({0, 300});
    EXPECT_EQ(detail()->topicItemView()->mapTo(detail()->view(), QPoint()), card - QPoint(0, 300));

    list->scrollToRow({0, 9999});
    d->settle();
    auto* last = static_cast<ZTSquareCommentItemCell*>(list->cellForRow({0, 9999}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->textView()->text(), "回复 小雨:第9999条评论");
    EXPECT_NEAR(last->height(),
                ZTSquareCommentItemCell::heightWithCommentItem(
                    *detail()->topicDetail()->commentAccountItems.last(), false),
                1);
    EXPECT_LE(list->createdCellCount(), 24);
    EXPECT_LE(list->measuredRowCount(), 100);
    EXPECT_GE(detail()->commentWrapper()->geometry().bottom() + 1,
              int(list->rectForRow({0, 9999}).bottom()));
}

TEST(CommentRow, HeightIsTheMeasuredTextPlusFiftyEightAtLeastSixtyFive) {
    zt::test::Driver d;
    const double width = 375 * 0.5;
    struct Case {
        QString text;
        bool reply;
    };
    const QList<Case> cases = {
        {"", false},
        {"好", false},
        {"这是一条很长的评论，用来看看两行以上的文字会不会把这一行撑高。", false},
        {"谢谢~", true},
        {QString(50, QChar(0x5b57)), true}};
    for (const Case& c : cases) {
        ZTTopicDetailCommentItem item;
        item.sourceAccountID = "1";
        item.targetAccountID = c.reply ? "2" : "1";
        item.targetAccountName = "阿杰";
        item.content = c.text;
        const QString shown = c.reply ? "回复 阿杰:" + c.text : c.text;
        const double measured =
            shown.isEmpty() ? 0 : NSStringExtension::sizeWithWidth(shown, width, 15).height();
        SCOPED_TRACE(shown.toStdString());
        EXPECT_NEAR(ZTSquareCommentItemCell::heightWithCommentItem(item, !c.reply),
                    std::max(65.0, measured + 58), 0.01);
    }
}

TEST_F(DetailTest, ACommentButtonOpensTheDetailOfflineAndTheReportBackFindsItsRow) {
    openFeed();
    ASSERT_TRUE(waitForRows(10));
    finishRefresh();
    ZTSQLiteTool::shareTool().setNetFlag(false);
    feed->tableView()->scrollToRow({0, 2});
    d->settle();
    d->tap(cellAt(2)->topicItemView()->commentButton());
    d->advance(500);
    d->settle();
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->topicItemId(), feed->topicItems().at(2)->iD);
    EXPECT_EQ(detail()->topicIndex(), 2);

    // The report back goes to the row holding the topic, never past the list's end.
    auto moved = std::make_shared<ZTTopicItem>(*feed->topicItems().at(3));
    moved->likeNumber = 42;
    feed->squareDetailDissmiss(moved, 7);
    EXPECT_EQ(feed->topicItems().at(3)->likeNumber, 42);
    EXPECT_NE(feed->topicItems().at(7)->iD, moved->iD);
    auto gone = std::make_shared<ZTTopicItem>(*moved);
    gone->iD = "no-such-topic";
    feed->squareDetailDissmiss(gone, 99);
    feed->squareDetailDissmiss(nullptr, 0);
    EXPECT_EQ(feed->topicItems().size(), 10);
}

// A screen left while its reply is held takes its progress with it: the feed is usable at once,
// and the late reply shows nothing.
class LeavingWhileWaiting;
struct LeavingCase {
    const char* name;
    const char* op;  // the request held
    QString progress;
    // Opens the screen and starts its request; leave takes the screen away.
    std::function<void(LeavingWhileWaiting&)> start;
    std::function<void(LeavingWhileWaiting&)> leave;
};

class LeavingWhileWaiting : public DetailTest, public ::testing::WithParamInterface<LeavingCase> {
public:
    void openDetail() {
        openFeed();
        ASSERT_TRUE(waitForRows(10));
        finishRefresh();
        d->tap(cellAt(0)->topicItemView()->contentLabel());
        d->settle();
    }
    void popDetail() { nav->popViewController(true); }
    void sendComment() {
        openFirstRow();
        auto* field = detail()->replayInputView()->textField();
        d->type(field, "写得真好");
        QTest::keyClick(field, Qt::Key_Return);
    }
    void openCompose() {
        openFeed();
        ASSERT_TRUE(waitForRows(10));
        finishRefresh();
        feed->fetchImageControllerFinishSelect({});
        d->settle();
        ASSERT_TRUE(d->tap("发送"));
    }
    void closeCompose() { d->topViewController()->dismissViewController(true); }
};

TEST_P(LeavingWhileWaiting, ClosesTheScreensProgressAndShowsNothingLater) {
    const LeavingCase& c = GetParam();
    standin->hold(c.op, 200, R"({"Status":1,"Msg":"服务器繁忙"})");
    c.start(*this);
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf(c.op) == 1; }));
    ASSERT_EQ(d->hudText(), c.progress);
    ASSERT_TRUE(d->hudVisible());
    c.leave(*this);
    d->advance(600);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(d->navigationStackNames(), QStringList{"ZTSqaureController"});
    EXPECT_EQ(d->topViewController(), feed);
    standin->release(c.op);
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(d->hudVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LeavingWhileWaiting,
    ::testing::Values(
        LeavingCase{"TopicDetail", "GetTopic", ZTSquareDetailController::kLoadingText,
                    &LeavingWhileWaiting::openDetail, &LeavingWhileWaiting::popDetail},
        LeavingCase{"CommentBeingSent", "TopicComment", ZTSquareDetailController::kSendingText,
                    &LeavingWhileWaiting::sendComment, &LeavingWhileWaiting::popDetail},
        LeavingCase{"Compose", "Topic", ZTSquareSendTopicController::kSendingText,
                    &LeavingWhileWaiting::openCompose, &LeavingWhileWaiting::closeCompose}),
    [](const auto& info) { return std::string(info.param.name); });

// The topic's load and a comment's sending show a failure in words: the reply that cannot be
// read, the transport's own Chinese text, the HTTP status of a reply without a body; never an
// error domain or an empty message.
struct FailureCase {
    const char* name;
    const char* op;
    int status;
    QString body;
    bool dropped;  // the connection closes without a reply
    QString shown;
};

class FailuresInWords : public DetailTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailuresInWords, ToastTheReadableText) {
    const FailureCase& c = GetParam();
    if (QString(c.op) == "GetTopic") {
        standin->script(c.op, c.status, c.body, 0, c.dropped, c.dropped ? 2 : 1);
        openFeed();
        ASSERT_TRUE(waitForRows(10));
        finishRefresh();
        d->tap(cellAt(0)->topicItemView()->contentLabel());
    } else {
        openFirstRow();
        standin->script(c.op, c.status, c.body, 0, c.dropped, c.dropped ? 2 : 1);
        auto* field = detail()->replayInputView()->textField();
        d->type(field, "写得真好");
        QTest::keyClick(field, Qt::Key_Return);
    }
    ASSERT_TRUE(d->waitFor([&] { return d->hudKind() == platform::ProgressHUD::Kind::Error; }));
    EXPECT_EQ(d->hudText(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailuresInWords,
    ::testing::Values(
        FailureCase{"TopicUnreadable", "GetTopic", 200, "<html>维护中</html>", false,
                    "服务器返回的数据无法识别"},
        FailureCase{"TopicConnectionDropped", "GetTopic", 0, "", true, "网络连接已中断。"},
        // A topic deleted meanwhile: the service's refusal comes without the topic.
        FailureCase{"TopicDeleted", "GetTopic", 200, R"({"Status":1,"Msg":"话题不存在"})", false,
                    "话题不存在"},
        // An HTTP failure without a body names nothing: the status says what happened.
        FailureCase{"TopicServerErrorWithoutBody", "GetTopic", 500, "", false,
                    "服务器出错了（500）"},
        FailureCase{"CommentNotFoundWithoutBody", "TopicComment", 404, "", false,
                    "服务器出错了（404）"},
        FailureCase{"CommentUnreadable", "TopicComment", 200, R"({"Status":"oops"})", false,
                    "服务器返回的数据无法识别"},
        FailureCase{"CommentConnectionDropped", "TopicComment", 0, "", true, "网络连接已中断。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetailTest, RendersTheDetailWithLikersAndBothRowForms) {
    const QJsonArray comments{
        commentJson("10003", "阿杰", "10003", "阿杰", "你好呀，欢迎来到广场！"),
        commentJson(kOwnId, "小明", "10003", "阿杰", "谢谢~")};
    standin->script("GetTopic", 200, detailJson(false, {"10002", "10003", "10004"}, comments));
    openFirstRow();
    d->settle();
    d->renderWindow("square-detail");
}

// Another screen's message in place of "正在处理" lets touches through: a second report while the
// first is on its way sends nothing; once it is answered the next one goes.
TEST_F(DetailTest, ReviewModeSendsOneReportAtATime) {
    platform::UserDefaults::standard().setValue(ZTLoginAction::kReviewKey, "qvzzss");
    standin->script("GetTopic", 200, detailJson(false, {}, {}));
    openFirstRow();
    auto report = [&] {
        ASSERT_TRUE(d->tap(QStringLiteral("举报该言论")));
        ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
    };
    standin->hold("Feedback");
    report();
    ASSERT_TRUE(waitForRequests("Feedback", 1));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    report();
    standin->release("Feedback");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(standin->countOf("Feedback"), 1);
    d->advance(5000);
    report();
    ASSERT_TRUE(waitForRequests("Feedback", 2));
    platform::UserDefaults::standard().remove(ZTLoginAction::kReviewKey);
}

TEST_F(DetailTest, ReviewModeReportsTheTopicWithTheReasonGiven) {
    platform::UserDefaults::standard().setValue(ZTLoginAction::kReviewKey, "qvzzss");
    standin->script("GetTopic", 200, detailJson(false, {}, {}));
    openFirstRow();
    int sent = 0;
    auto report = [&](const QString& reason) {
        ASSERT_TRUE(d->tap(QStringLiteral("举报该言论")));
        platform::AlertController* alert = d->alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "");
        EXPECT_EQ(alert->message(), "根据您的反馈我们会尽快处理。");
        EXPECT_EQ(alert->actionTitles(), (QStringList{"取消", "确定"}));
        ASSERT_EQ(alert->textFields().size(), 1);
        EXPECT_EQ(alert->textFields().first()->placeholderText(), "理由(选填):");
        if (!reason.isEmpty()) d->type(alert->textFields().first(), reason);
        if (!sent) d->renderWindow("square-detail-report");
        ASSERT_TRUE(d->tapAlertAction(QStringLiteral("确定")));
    };
    struct Case {
        QString reason;
        QString reply;  // the stand-in's own when empty
        QString content;
        QString shown;      // "" for nothing shown
        bool held = false;  // the progress text is read before the reply
    };
    const QList<Case> cases = {
        {"内容不实", R"({"Status":0,"Msg":""})", "25-内容不实", "谢谢您的反馈", true},
        {"", "", "25-", "谢谢您的反馈"},
        {"广告", R"({"Status":1,"Msg":"请稍后再试"})", "25-广告", "请稍后再试"},
        {"%1 %2", "<html>oops</html>", "25-%1 %2", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        if (c.held)
            standin->hold("Feedback", 200, c.reply);
        else if (!c.reply.isEmpty())
            standin->script("Feedback", 200, c.reply);
        report(c.reason);
        if (c.held) {
            EXPECT_EQ(d->hudText(), "正在处理");
            standin->release("Feedback");
        }
        ASSERT_TRUE(waitForRequests("Feedback", ++sent));
        EXPECT_EQ(standin->requests("Feedback").last().toObject()["form"].toObject()["Content"],
                  c.content);
        ASSERT_TRUE(d->waitFor([&] { return !d->hudVisible() || d->hudText() != "正在处理"; }));
        if (c.shown.isEmpty())
            EXPECT_FALSE(d->hudVisible());
        else
            EXPECT_EQ(d->hudText(), c.shown);
        d->advance(5000);
    }

    // Cancel sends nothing; outside review mode there is no report button.
    ASSERT_TRUE(d->tap(QStringLiteral("举报该言论")));
    ASSERT_TRUE(d->tapAlertAction(QStringLiteral("取消")));
    zt::test::spin(200);
    EXPECT_EQ(standin->countOf("Feedback"), sent);
    nav->popViewController(false);
    platform::UserDefaults::standard().remove(ZTLoginAction::kReviewKey);
    standin->script("GetTopic", 200, detailJson(false, {}, {}));
    d->tap(cellAt(0)->topicItemView()->contentLabel());
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return detail() && detail()->topicDetail(); }));
    EXPECT_EQ(detail()->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(d->find(QStringLiteral("举报该言论")), nullptr);
}

// The comment bar in the detail, where it is built before the screen has its size: the longest
// comment the service takes (50 UTF-16 units: 50 characters, or 25 emoji), in Chinese or in
// emoji, wraps inside the field and the bar grows until every line is in sight.
TEST_F(DetailTest, TheCommentBarWrapsTheLongestCommentInsideItsFieldAndShowsEveryLine) {
    openFirstRow();
    ZTTopicInputView* bar = detail()->replayInputView();
    platform::TextView* field = bar->textField();
    const double oneLine = bar->barHeight();
    for (const QString& typed :
         {QString(50, QChar(0x5B57)), QString::fromUtf8("😀🎉👍🌸🍜").repeated(5)}) {
        SCOPED_TRACE(typed.left(4).toStdString());
        field->setText(QString());
        d->settle();
        d->type(field, typed);
        d->settle();
        ASSERT_EQ(field->text(), typed);
        const int shown = field->viewport()->width();
        EXPECT_EQ(shown, field->width() - 2 * int(platform::TextView::kInsetSide));
        EXPECT_EQ(int(field->document()->pageSize().width()), shown);
        qreal widest = 0;
        int lines = 0;
        for (QTextBlock b = field->document()->begin(); b.isValid(); b = b.next()) {
            lines += b.layout()->lineCount();
            for (int i = 0; i < b.layout()->lineCount(); ++i)
                widest = std::max(widest, b.layout()->lineAt(i).naturalTextWidth());
        }
        EXPECT_LE(widest, shown);
        EXPECT_GE(lines, 2);
        EXPECT_EQ(field->horizontalScrollBar()->value(), 0);
        EXPECT_LE(field->document()->size().height(), field->viewport()->height() + 1);
        EXPECT_GT(bar->barHeight(), oneLine);
        EXPECT_EQ(bar->geometry().bottom() + 1, detail()->view()->height());
    }
    d->renderWindow("square-detail-long-comment");
}
