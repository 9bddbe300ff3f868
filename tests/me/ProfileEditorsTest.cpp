// The nickname and signature editors against the stand-in: the length rules before any request,
// the progress and success texts, when the shared account and the profile's rows change, a
// refusal or a dropped connection that changes nothing, and "返回".

#include "core/Constant.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTUserInfo.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTMyController.h"
#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "me/ZTUserInfoSignController.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/net/DataTask.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ViewController.h"
#include "platform/ui/screens/Window.h"
#include "tests/me/ProfileEditorFixture.h"
#include "tests/support/Accounts.h"

using namespace zt::test;

namespace {

// One input that breaks an editor's length rule; nickname chooses the nickname editor, and false
// chooses the signature editor.
struct RejectedCase {
    const char* name;
    bool nickname;  // else the signature editor
    QString text;
};

class EditorsRejected : public Editors, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(EditorsRejected, ALengthOutsideTheRuleIsToastedAndNothingIsSent) {
    const RejectedCase& c = GetParam();
    if (c.nickname) {
        auto* editor = openEditor<ZTUserInfoNicknameController>("昵称");
        ASSERT_NE(editor, nullptr);
        editor->nicknameView()->clear();
        // Typing is skipped for the empty case. The ASSERT confirms the field holds exactly the
        // text, so the rejection comes from the rule and not from the field cutting the input.
        if (!c.text.isEmpty()) d->type(editor->nicknameView(), c.text);
        ASSERT_EQ(editor->nicknameView()->text(), c.text);
    } else {
        auto* editor = openEditor<ZTUserInfoSignController>("个性签名");
        ASSERT_NE(editor, nullptr);
        editor->signView()->setText(c.text);
    }
    tap("提交");
    EXPECT_TRUE(waitForHud(c.nickname ? "昵称只能是1-5位" : "签名长度必须1-100字符"));
    pause();
    EXPECT_EQ(standin->countOf(c.nickname ? "UpdateNickname" : "UpdateSignature"), 0);
}

// "😀😀😀" is rejected although it is three characters, which shows the nickname rule counts UTF-16
// units (6 > 5). The 101-unit signature is one past its limit of 100.
INSTANTIATE_TEST_SUITE_P(
    Texts, EditorsRejected,
    ::testing::Values(RejectedCase{"NicknameSixLetters", true, "abcdef"},
                      // Three characters outside the basic plane: six UTF-16 units.
                      RejectedCase{"NicknameThreeAstral", true, "😀😀😀"},
                      RejectedCase{"NicknameEmpty", true, ""},
                      RejectedCase{"Signature101Units", false, QString(101, QChar('a'))},
                      RejectedCase{"SignatureEmpty", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editors, NicknameAcceptedChangesTheAccountAtOnceAndTheRowAfterTheClose) {
    auto* editor = openEditor<ZTUserInfoNicknameController>("昵称");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nicknameView()->text(), "小明");
    // The nickname editor shows an empty title, unlike the signature editor's "个性签名".
    EXPECT_EQ(editor->title(), "");
    // Blanks count and are sent as they are.
    editor->nicknameView()->clear();
    d->type(editor->nicknameView(), "  大明");
    tap("提交");
    ASSERT_TRUE(waitForHud("修改成功"));
    // The two leading blanks reach the server as typed and also land in the shared account.
    EXPECT_EQ(sent("UpdateNickname", "Nickname"), "  大明");
    EXPECT_EQ(Constant::globalAccount()->nickname, "  大明");
    EXPECT_EQ(rowText("NICKNAME_ITEM"), "小明") << "the row waits for the editor to close";
    EXPECT_TRUE(isPresented(editor));

    // After 1000 ms of virtual time the editor starts closing and the row picks up the new text;
    // kTransitionMs later the profile is on top and nothing is presented.
    d->advance(1000);
    EXPECT_EQ(rowText("NICKNAME_ITEM"), "  大明");
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    EXPECT_EQ(presented(), 0);

    // Back on the Me tab, the header reads the shared account and so shows the new nickname.
    d->swipeBack();
    ASSERT_TRUE(waitForTop("ZTMyController"));
    auto* me = qobject_cast<ZTMyController*>(d->topViewController());
    EXPECT_EQ(me->nickNameLabel()->text(), "  大明");
}

struct NicknameFailure {
    const char* name;
    int status;  // the refusal's, none for a dropped connection
    QString body;
    QString typed;
    QString toast;
};

class NicknameFailures : public Editors, public ::testing::WithParamInterface<NicknameFailure> {};

TEST_P(NicknameFailures, ToastTheReasonSendOnceAndChangeNothing) {
    const NicknameFailure& c = GetParam();
    // Held until released, then refused, or read whole and the connection dropped unanswered.
    standin->hold("UpdateNickname", c.status, c.body, /*close=*/c.status == 0);
    auto* editor = openEditor<ZTUserInfoNicknameController>("昵称");
    ASSERT_NE(editor, nullptr);
    editor->nicknameView()->clear();
    d->type(editor->nicknameView(), c.typed);
    tap("提交");
    EXPECT_TRUE(waitForHud("处理中"));
    standin->release("UpdateNickname");
    EXPECT_TRUE(waitForHud(c.toast));
    EXPECT_EQ(standin->countOf("UpdateNickname"), 1);
    EXPECT_EQ(sent("UpdateNickname", "Nickname"), c.typed);
    // 2000 ms carries the test past the failure toast. The account and the row keep "小明", and the
    // editor keeps the typed text.
    d->advance(2000);
    EXPECT_EQ(Constant::globalAccount()->nickname, "小明");
    EXPECT_EQ(rowText("NICKNAME_ITEM"), "小明");
    EXPECT_TRUE(isPresented(editor)) << "the editor stays with the text as typed";
    EXPECT_EQ(editor->nicknameView()->text(), c.typed);
}

// "Refused" shows the server's Msg as the toast. "小明明" (3 units) passes the rule, so its failure
// comes only from the dropped connection and the network message.
INSTANTIATE_TEST_SUITE_P(
    Cases, NicknameFailures,
    ::testing::Values(
        // Five blanks pass the length rule and go out untrimmed.
        NicknameFailure{"Refused", 200, R"({"Status": 1, "Msg": "昵称已被占用"})", "     ",
                        "昵称已被占用"},
        NicknameFailure{"ConnectionDropped", 0, QString(), "小明明", "网络连接已中断。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Closed while its reply is held (driven from outside, past the mask): the progress goes with
// the editor, the profile takes taps at once and the late refusal shows nothing.
TEST_F(Editors, NicknameClosedWhileItsReplyIsHeldLeavesNoProgress) {
    standin->hold("UpdateNickname", 200, R"({"Status": 1, "Msg": "昵称已被占用"})");
    auto* editor = openEditor<ZTUserInfoNicknameController>("昵称");
    ASSERT_NE(editor, nullptr);
    tap("提交");
    ASSERT_TRUE(waitForHud("处理中"));
    // Closing by code, not by a tap, reaches the editor even while the progress mask would block
    // taps.
    editor->dismissViewController(true);
    d->advance(kTransitionMs);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(d->topViewController(), profile);
    standin->release("UpdateNickname");
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdateNickname") == 1; }));
    pause();
    EXPECT_FALSE(d->hudVisible());
}

// The student signed out and somebody else in before the reply: the reply changes nothing of the
// new student's account.
TEST_F(Editors, ANicknameSavedAfterAnotherStudentSignedInLeavesTheirAccountAlone) {
    standin->hold("UpdateNickname");
    auto* editor = openEditor<ZTUserInfoNicknameController>("昵称");
    ASSERT_NE(editor, nullptr);
    editor->nicknameView()->clear();
    d->type(editor->nicknameView(), "大明");
    tap("提交");
    // The switch of students must happen while the request is already out and its reply is still
    // held.
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdateNickname") == 1; }));
    anotherStudentSignedIn()->nickname = QStringLiteral("小红");
    standin->release("UpdateNickname");
    // Waits for the reply to be handled, then moves past the message delay and the close. The new
    // student's "小红" must survive both.
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
    d->advance(1000 + kTransitionMs);
    EXPECT_EQ(Constant::globalAccount()->nickname, "小红");
}

TEST_F(Editors, BackClosesWithoutARequestOrAReport) {
    auto* nickname = openEditor<ZTUserInfoNicknameController>("昵称");
    ASSERT_NE(nickname, nullptr);
    // Typed and changed texts are thrown away by "返回". The pause below gives a stray request time
    // to arrive before the zero count is checked.
    d->type(nickname->nicknameView(), "x");
    tap("返回");
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);

    auto* sign = openEditor<ZTUserInfoSignController>("个性签名");
    ASSERT_NE(sign, nullptr);
    sign->signView()->setText("新的签名");
    tap("返回");
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    pause();
    EXPECT_EQ(standin->countOf("UpdateNickname") + standin->countOf("UpdateSignature"), 0);
    EXPECT_EQ(rowText("NICKNAME_ITEM"), "小明");
    EXPECT_EQ(rowText("SIGN_ITEM"), "好好学习，天天向上");
}

TEST_F(Editors, SignatureOpensWithTheKeyboardUpAndItsRowGrowsBeforeTheMessage) {
    auto* editor = openEditor<ZTUserInfoSignController>("个性签名");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), "个性签名");
    EXPECT_EQ(editor->signView()->text(), "好好学习，天天向上");
    EXPECT_TRUE(editor->signView()->isFirstResponder()) << "the keyboard is up once it appeared";

    ZTBaseMenuItem* row = profile->rootView()->findMenuItemByMark("SIGN_ITEM");
    const QList<ZTBaseMenuItem*> rows = profile->rootView()->subMenuItem();
    // The signature row needs a row below it and one above it (indexOf - 1), so that it is checked
    // that the rows below move and the rows above stay.
    const qsizetype below = rows.indexOf(row) + 1;
    ASSERT_LT(below, rows.size());
    const QRect aboveFrame = rows.at(rows.indexOf(row) - 1)->geometry();
    const int oldHeight = row->geometry().height();
    const int oldBelowTop = rows.at(below)->geometry().top();
    const double oldContent = profile->rootView()->contentSize().height();

    // 100 units are accepted; four lines at 200 points.
    const QString text = QString(100, QChar(0x5b66));
    editor->signView()->setText(text);
    tap("提交");
    ASSERT_TRUE(waitForHud("更新成功"));
    EXPECT_EQ(sent("UpdateSignature", "Content"), text);
    // A successful save takes the keyboard down.
    EXPECT_FALSE(editor->signView()->isFirstResponder());
    // Already re-stacked while the message shows.
    EXPECT_EQ(rowText("SIGN_ITEM"), text);
    EXPECT_EQ(profile->userInfo()->signature, text);
    // The row's height comes from the user info's signatureHeight, which is computed from the new
    // text; 100 units give a gain above 40 points.
    EXPECT_EQ(row->height(), profile->userInfo()->signatureHeight());
    const int grown = row->geometry().height() - oldHeight;
    EXPECT_GT(grown, 40);
    // The rows below move down by exactly the growth, the row above keeps its frame, and the
    // content grows by the same amount within 1 point of rounding.
    EXPECT_EQ(rows.at(below)->geometry().top(), oldBelowTop + grown);
    EXPECT_EQ(rows.at(rows.indexOf(row) - 1)->geometry(), aboveFrame);
    EXPECT_NEAR(profile->rootView()->contentSize().height(), oldContent + grown, 1);
    EXPECT_TRUE(isPresented(editor));
    // The editor closes 1000 ms after the message, then takes kTransitionMs to leave.
    d->advance(1000 + kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
}

TEST_F(Editors, SignatureRefusedShowsProgressThenTheMessageAndKeepsTheRow) {
    // A refusal with Status 2; its Msg becomes the toast after the "更新中..." progress.
    standin->hold("UpdateSignature", 200, R"({"Status": 2, "Msg": "签名含有敏感词"})");
    auto* editor = openEditor<ZTUserInfoSignController>("个性签名");
    ASSERT_NE(editor, nullptr);
    const int height = profile->rootView()->findMenuItemByMark("SIGN_ITEM")->geometry().height();
    editor->signView()->setText("新的签名");
    tap("提交");
    EXPECT_TRUE(waitForHud("更新中..."));
    standin->release("UpdateSignature");
    EXPECT_TRUE(waitForHud("签名含有敏感词"));
    d->advance(2000);
    EXPECT_EQ(rowText("SIGN_ITEM"), "好好学习，天天向上");
    // After the toast, the row keeps both its old text and its old height, and the editor stays
    // up.
    EXPECT_EQ(profile->rootView()->findMenuItemByMark("SIGN_ITEM")->geometry().height(), height);
    EXPECT_TRUE(isPresented(editor));
}

}  // namespace
