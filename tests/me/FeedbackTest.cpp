// The feedback form against the stand-in: the text sent as typed, success back to the
// settings, a refusal's message, and the two hints that stand for every failed request.

#include <QJsonArray>

#include "me/ZTFeedbackController.h"
#include "me/ZTSetUpController.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/me/MeTestSupport.h"

using namespace zt::test;

namespace {

class Feedback : public MeTest {
protected:
    // Returns null when the settings cannot be reached, and the cast also gives null if the top
    // screen is not the feedback form, so callers assert on the result before using it.
    ZTFeedbackController* openFeedback() {
        if (!openSettings()) return nullptr;
        tap("意见反馈");
        EXPECT_TRUE(waitForTop("ZTFeedbackController"));
        return qobject_cast<ZTFeedbackController*>(d->topViewController());
    }
    // Types the text into the form and taps "提交"; answers whether the keyboard was up then.
    bool submit(ZTFeedbackController* form, const QString& text) {
        // Clearing first makes the typed text the whole content, even when the form still holds
        // text from an earlier attempt.
        form->mainTextView()->setText(QString());
        // An empty text is never typed, so the text view is not focused and submit answers false
        // for it.
        if (!text.isEmpty()) d->type(form->mainTextView(), text);
        // Read before the tap, because the first test expects the tap itself to close the
        // keyboard.
        const bool editing = form->mainTextView()->isFirstResponder();
        EXPECT_TRUE(d->tap(QStringLiteral("提交")));
        return editing;
    }
    QString sentContent() const {
        return lastRequest("Feedback").value("form").toObject().value("Content").toString("<none>");
    }
};

TEST_F(Feedback, TheTextGoesAsTypedAndSuccessReturnsToTheSettings) {
    launch();
    ZTFeedbackController* form = openFeedback();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->mainTextView()->isFirstResponder()) << "not focused when the form opens";
    EXPECT_NE(d->find("为了禾朗校园的快速发展、给大家提供更好的服务"), nullptr);
    EXPECT_NE(d->find("欢迎大家来这里反馈您的意见和建议。"), nullptr);
    EXPECT_TRUE(form->tabBarController()->isTabBarHidden());

    // Leading and trailing blanks, '&', '=', '+' and a line break: the check on sentContent shows
    // that none of them is trimmed or changed on the way to the service.
    const QString text = QStringLiteral("  食堂 & 宿舍=+ 建议\n第二行 ");
    EXPECT_TRUE(submit(form, text));
    EXPECT_FALSE(form->mainTextView()->isFirstResponder()) << "the keyboard closes first";
    ASSERT_TRUE(waitForHud("提交完成，谢谢您的反馈。"));
    EXPECT_EQ(sentContent(), text);
    EXPECT_EQ(header(lastRequest("Feedback"), "SID"), kSid);
    // Success does not leave at once: the form stays on top until the clock is advanced by 1000
    // ms.
    EXPECT_EQ(d->topViewController(), form) << "the message stays 1 s";
    d->advance(1000);
    d->settle();
    EXPECT_TRUE(waitForTop("ZTSetUpController"));

    // An empty text is sent as it is too.
    form = nullptr;
    tap("意见反馈");
    ASSERT_TRUE(waitForTop("ZTFeedbackController"));
    form = qobject_cast<ZTFeedbackController*>(d->topViewController());
    EXPECT_TRUE(form->mainTextView()->text().isEmpty()) << "no draft is kept";
    submit(form, QString());
    ASSERT_TRUE(waitForHud("提交完成，谢谢您的反馈。"));
    EXPECT_EQ(sentContent(), "");
}

TEST_F(Feedback, ARefusalToastsItsMessageAndKeepsTheText) {
    launch();
    ZTFeedbackController* form = openFeedback();
    ASSERT_NE(form, nullptr);
    // The reply is held back until release, so the progress display can be checked while the
    // request is still out; an HTTP 200 with a nonzero Status is the refusal.
    standin->hold("Feedback", 200, R"({"Status": 2, "Msg": "内容包含不当用语"})");
    submit(form, "abc");
    EXPECT_EQ(d->hudText(), "请稍等");
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Progress);
    standin->release("Feedback");
    // A refusal shows its own Msg, unlike the failures tested below.
    ASSERT_TRUE(waitForHud("内容包含不当用语"));
    EXPECT_EQ(d->topViewController(), form);
    EXPECT_EQ(form->mainTextView()->text(), "abc");
}

struct FailureCase {
    const char* name;
    QString text;
    bool dropped;  // else an HTTP 500 that carries a "Msg"
    QString toast;
};

class FeedbackFailures : public Feedback, public ::testing::WithParamInterface<FailureCase> {};

// Whichever way the request fails, the toast depends only on the text: an empty text gets the
// first hint, the tested non-empty texts get the minimum-length hint, and the server's Msg is
// never shown.
TEST_P(FeedbackFailures, OneOfTwoHintsChosenByTheEmptyTextNeverTheMessage) {
    const FailureCase& c = GetParam();
    launch();
    ZTFeedbackController* form = openFeedback();
    ASSERT_NE(form, nullptr);
    // The dropped case scripts no status and no body; the other case answers 500 with a Msg that
    // must stay hidden.
    if (c.dropped)
        standin->script("Feedback", 0, QString(), 0, true);
    else
        standin->script("Feedback", 500, R"({"Status": 5, "Msg": "服务器内部错误"})");
    submit(form, c.text);
    // Printing the HUD text shows which toast appeared when the wait fails.
    ASSERT_TRUE(waitForHud(c.toast)) << d->hudText().toStdString();
    EXPECT_EQ(sentContent(), c.text);
    EXPECT_EQ(d->topViewController(), form);
    EXPECT_EQ(form->mainTextView()->text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedbackFailures,
    ::testing::Values(
        FailureCase{"EmptyDropped", "", true, "请输入您的宝贵意见。"},
        FailureCase{"EmptyServerError", "", false, "请输入您的宝贵意见。"},
        FailureCase{"ThreeCharactersServerError", "三个字", false, "请最少输入六个字吧。"},
        FailureCase{"LongTextDropped", "这是一条足够长的意见", true, "请最少输入六个字吧。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
