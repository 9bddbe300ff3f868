// Comments and replies sent from the topic detail against the stand-in: what goes out (type,
// target, event), reply mode and its dimming view, the local row with its time, the refusals.

#include <gtest/gtest.h>

#include <QTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWindow>

#include "core/model/ZTTopicDetailCommentItem.h"
#include "core/model/ZTTopicDetailResponse.h"
#include "core/model/ZTTopicItem.h"
#include "core/ui/CustomBigButton.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareCommentItemCell.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTTopicInputView.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/square/SquareTestSupport.h"
#include "tests/support/TestEnv.h"

using zt::test::commentJson;
using zt::test::detailJson;

namespace {

class CommentSendingTest : public zt::test::SquareDetailTest {
protected:
    // The return key in the comment bar.
    void pressReturn() {
        d->type(field(), QString());
        QTest::keyClick(field(), Qt::Key_Return);
        d->settle();
    }
    // The sample topic 25 by 小雨 (10002) with a comment by 阿杰 (10003), one by the author and
    // one by the student (10001).
    void openTopic() {
        const QJsonArray comments{commentJson("10003", "阿杰", "10003", "阿杰", "你好呀"),
                                  commentJson("10002", "小雨", "10002", "小雨", "欢迎欢迎！"),
                                  commentJson(kOwnId, "小明", "10002", "小雨", "谢谢~")};
        standin->script("GetTopic", 200, detailJson(false, {}, comments));
        openFirstRow();
    }
    platform::TextView* field() const { return detail()->replayInputView()->textField(); }
    ZTSquareCommentItemCell* row(int i) const {
        return static_cast<ZTSquareCommentItemCell*>(
            detail()->commentTableView()->cellForRow({0, i}));
    }
    void tapRow(int i) {
        d->tap(row(i)->textView());
        d->settle();
    }
    // Types the text and the return key, then waits for the reply.
    void send(const QString& text, int requestsBefore) {
        d->type(field(), text);
        pressReturn();
        ASSERT_TRUE(waitForRequests("TopicComment", requestsBefore + 1));
        ASSERT_TRUE(
            d->waitFor([&] { return d->hudText() != ZTSquareDetailController::kSendingText; }));
    }
    QJsonObject lastForm() const {
        return standin->requests("TopicComment").last().toObject()["form"].toObject();
    }
};

TEST_F(CommentSendingTest, ACommentThenAReplyThenACommentAgain) {
    openTopic();
    const QString count = detail()->topicItemView()->commentButton()->currentTitle();

    // A comment: to the author, "发送中..." while it goes, "发送成功" for a second.
    standin->hold("TopicComment", 200, R"({"Status":0,"Msg":""})");
    d->type(field(), QStringLiteral("沙发"));
    pressReturn();
    EXPECT_EQ(d->hudText(), "发送中...");
    standin->release("TopicComment");
    EXPECT_TRUE(analytics.calls.contains("event:SqureComment_ID"));
    ASSERT_TRUE(waitForRequests("TopicComment", 1));
    EXPECT_EQ(lastForm()["ID"].toString(), "25");
    EXPECT_EQ(lastForm()["Type"].toString(), "0");
    EXPECT_EQ(lastForm()["TargetAccountID"].toString(), "10002");
    EXPECT_EQ(lastForm()["Content"].toString(), "沙发");
    ASSERT_TRUE(d->waitFor([&] { return d->hudText() == "发送成功"; }));
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Success);
    d->advance(1000);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(field()->text(), "");
    ASSERT_EQ(detail()->commentTableView()->numberOfRows(0), 4);
    EXPECT_EQ(row(0)->textView()->text(), "沙发");
    EXPECT_EQ(row(0)->repeatNicknameView()->text(), "小明");
    EXPECT_EQ(row(0)->repeatTime()->text(),
              ZTSquareDetailController::commentTimeText(d->clock()->now().toLocalTime()));
    EXPECT_EQ(row(1)->textView()->text(), "你好呀");
    EXPECT_EQ(detail()->topicItemView()->commentButton()->currentTitle(),
              QString::number(count.toInt() + 1));

    // A tap on 阿杰's row: reply mode.
    tapRow(1);
    EXPECT_TRUE(detail()->isReplying());
    EXPECT_EQ(field()->placeholder(), "回复:阿杰");
    EXPECT_TRUE(field()->isFirstResponder());
    ASSERT_NE(detail()->bgV(), nullptr);
    send(QStringLiteral("谢谢你"), 1);
    EXPECT_EQ(lastForm()["Type"].toString(), "1");
    EXPECT_EQ(lastForm()["TargetAccountID"].toString(), "10003");
    EXPECT_TRUE(analytics.calls.contains("event:SqureReply_ID"));
    EXPECT_EQ(row(0)->textView()->text(), "回复 阿杰:谢谢你");
    EXPECT_FALSE(detail()->isReplying());
    EXPECT_EQ(field()->placeholder(), "评论");
    d->settle();
    EXPECT_EQ(detail()->bgV(), nullptr);

    // Without a new row tap the next send is a comment again.
    send(QStringLiteral("再来一条"), 2);
    EXPECT_EQ(lastForm()["Type"].toString(), "0");
    EXPECT_EQ(lastForm()["TargetAccountID"].toString(), "10002");
    EXPECT_EQ(detail()->commentTableView()->numberOfRows(0), 6);
    EXPECT_EQ(detail()->topicItemView()->commentButton()->currentTitle(),
              QString::number(count.toInt() + 3));
}

TEST_F(CommentSendingTest, RepliesToTheAuthorAreCommentsAndToOneselfReplies) {
    openTopic();
    // The author's own comment: a comment to the author, shown plain.
    tapRow(1);
    send(QStringLiteral("好的"), 0);
    EXPECT_EQ(lastForm()["Type"].toString(), "0");
    EXPECT_EQ(lastForm()["TargetAccountID"].toString(), "10002");
    EXPECT_FALSE(analytics.calls.contains("event:SqureReply_ID"));
    EXPECT_EQ(row(0)->textView()->text(), "好的");

    // The student's own comment on another's topic: a reply to the student.
    tapRow(3);
    EXPECT_EQ(field()->placeholder(), "回复:小明");
    send(QStringLiteral("补充一下"), 1);
    EXPECT_EQ(lastForm()["Type"].toString(), "1");
    EXPECT_EQ(lastForm()["TargetAccountID"].toString(), kOwnId);
    EXPECT_EQ(row(0)->textView()->text(), "回复 小明:补充一下");
}

TEST_F(CommentSendingTest, LengthErrorsAndAnUnloadedTopicAreRefused) {
    openTopic();
    // 51 characters: refused before anything goes out; reply mode stays.
    tapRow(0);
    d->type(field(), QString(51, QChar(0x5b57)));
    pressReturn();
    EXPECT_EQ(d->hudText(), "评论长度只能在1 - 50字");
    EXPECT_TRUE(detail()->isReplying());
    field()->setText(QString());
    pressReturn();
    EXPECT_EQ(d->hudText(), "评论长度只能在1 - 50字");
    zt::test::spin(200);
    EXPECT_EQ(standin->countOf("TopicComment"), 0);

    // 50 go.
    field()->setText(QString());
    send(QString(50, QChar(0x5b57)), 0);
    EXPECT_EQ(lastForm()["Content"].toString().size(), 50);

    // The server's message: toasted, the text stays, nothing added.
    standin->script("TopicComment", 200, R"({"Status":1,"Msg":"评论太频繁了"})");
    send(QStringLiteral("第三条"), 1);
    EXPECT_EQ(d->hudText(), "评论太频繁了");
    EXPECT_EQ(field()->text(), "第三条");
    EXPECT_EQ(detail()->commentTableView()->numberOfRows(0), 4);
    nav->popViewController(false);
    d->settle();

    // A topic that failed to load: nothing is sent without its author.
    QJsonObject refused = QJsonDocument::fromJson(detailJson(false, {}, {}).toUtf8()).object();
    refused["Status"] = 1;
    refused["Msg"] = "话题不存在";
    standin->script("GetTopic", 200, QString::fromUtf8(QJsonDocument(refused).toJson()));
    const QString rowCount = cellAt(0)->topicItemView()->commentButton()->currentTitle();
    d->tap(cellAt(0)->topicItemView()->contentLabel());
    d->settle();
    ASSERT_TRUE(d->waitFor([&] { return d->hudText() == "话题不存在"; }));
    d->type(field(), QStringLiteral("有人吗"));
    pressReturn();
    EXPECT_EQ(d->hudText(), "动态加载失败，无法评论");
    zt::test::spin(200);
    EXPECT_EQ(standin->countOf("TopicComment"), 2);
    // Back on the feed the row is as it was.
    nav->popViewController(false);
    d->settle();
    EXPECT_EQ(feed->topicItems().first()->iD, "25");
    EXPECT_EQ(cellAt(0)->topicItemView()->commentButton()->currentTitle(), rowCount);
}

TEST_F(CommentSendingTest, ADroppedConnectionSendsTheCommentOnceAndKeepsItsText) {
    openTopic();
    // The service reads the comment, then the connection drops before any reply.
    standin->script("TopicComment", 0, QString(), 0, /*close=*/true);
    send(QStringLiteral("只发一次"), 0);
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Error);
    EXPECT_FALSE(d->hudText().isEmpty());
    // The failure reached the screen, so the client has given up: one comment is all it sent.
    EXPECT_EQ(standin->countOf("TopicComment"), 1);
    EXPECT_EQ(field()->text(), "只发一次");
    EXPECT_EQ(detail()->commentTableView()->numberOfRows(0), 3);
}

TEST_F(CommentSendingTest, ATapBesideTheBarLeavesReplyMode) {
    openTopic();
    tapRow(0);
    ASSERT_NE(detail()->bgV(), nullptr);
    d->tap(detail()->bgV());
    d->settle();
    EXPECT_FALSE(detail()->isReplying());
    EXPECT_EQ(field()->placeholder(), "评论");
    EXPECT_FALSE(field()->isFirstResponder());
    EXPECT_EQ(detail()->bgV(), nullptr);
    send(QStringLiteral("普通评论"), 0);
    EXPECT_EQ(lastForm()["Type"].toString(), "0");
}

TEST_F(CommentSendingTest, WhileSendingNeitherTapsNorKeysSendAgain) {
    openTopic();
    standin->hold("TopicComment", 200, R"({"Status":0,"Msg":""})");
    d->type(field(), QStringLiteral("沙发"));
    pressReturn();
    ASSERT_EQ(d->hudText(), "发送中...");
    // Keys reach the window as a keyboard sends them: Tab would bring the bar back into focus.
    QWindow* window = d->window()->windowHandle();
    for (const auto key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Return})
        QTest::keyClick(window, key);
    d->tap(field());
    QTest::keyClick(window, Qt::Key_Return);
    d->settle();
    // Another screen's toast replaces the progress display; the comment is still on its way.
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    pressReturn();
    standin->release("TopicComment");
    ASSERT_TRUE(d->waitFor([&] { return d->hudText() == "发送成功"; }));
    zt::test::spin(300);
    EXPECT_EQ(standin->countOf("TopicComment"), 1);
}

// The next comment can go out while the last one's "发送成功" shows: its progress display stays
// up until its own reply, past the end of that message.
TEST_F(CommentSendingTest, ACommentSentDuringTheLastOnesMessageKeepsItsProgressAndGoesOnce) {
    openTopic();
    send(QStringLiteral("沙发"), 0);
    ASSERT_EQ(d->hudText(), "发送成功");
    d->advance(500);
    standin->hold("TopicComment", 200, R"({"Status":0,"Msg":""})");
    d->type(field(), QStringLiteral("好"));
    pressReturn();
    ASSERT_EQ(d->hudText(), "发送中...");
    d->advance(600);
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Progress)
        << "the last message's close left this progress alone";
    pressReturn();
    standin->release("TopicComment");
    ASSERT_TRUE(d->waitFor([&] { return d->hudText() == "发送成功"; }));
    zt::test::spin(300);
    EXPECT_EQ(standin->countOf("TopicComment"), 2);
    EXPECT_EQ(detail()->commentTableView()->numberOfRows(0), 5);
}

TEST(CommentTime, HoursUpToTwelveAreMorningAndNothingIsPadded) {
    struct Case {
        QDateTime at;
        QString text;
    };
    const QDate march3(2026, 3, 3);
    const QList<Case> cases = {
        {QDateTime(march3, QTime(9, 5)), "3月3日 上午9:5"},
        {QDateTime(march3, QTime(12, 30)), "3月3日 上午12:30"},
        {QDateTime(march3, QTime(0, 15)), "3月3日 上午0:15"},
        {QDateTime(march3, QTime(13, 7)), "3月3日 下午1:7"},
        {QDateTime(QDate(2026, 12, 14), QTime(23, 59)), "12月14日 下午11:59"}};
    for (const Case& c : cases) EXPECT_EQ(ZTSquareDetailController::commentTimeText(c.at), c.text);
}

TEST_F(CommentSendingTest, RendersReplyModeAndTheEmojiKeyboard) {
    openTopic();
    tapRow(0);
    d->showKeyboard();
    d->advance(ZTTopicInputView::kAnimationMs);
    d->renderWindow("square-detail-reply");
    d->tap(detail()->replayInputView()->emotionButton());
    d->advance(ZTTopicInputView::kAnimationMs);
    d->renderWindow("square-detail-emoji");
}

}  // namespace
