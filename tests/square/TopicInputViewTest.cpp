// The comment bar on its own: riding on posted keyboard frames, the emoji keyboard with its
// "发送", the return key, growth with the text.

#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>

#include "core/ui/CustomBigButton.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/screens/EmojiKeyboard.h"
#include "platform/ui/screens/ViewController.h"
#include "square/ZTTopicInputView.h"
#include "tests/support/Driver.h"

namespace {

struct Host : ZTTopicInputViewDelegate {
    QStringList sent;
    int dimmings = 0;
    void topicInputViewSendClick(const QString& text) override { sent << text; }
    void creatBgView() override { ++dimmings; }
};

class TopicInputViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* screen = new platform::ViewController();
        d.show(screen);
        bar = new ZTTopicInputView(screen->view());
        bar->setDelegate(&host);
        bar->show();
        bar->place();
        d.settle();
    }
    // The bar's bottom edge in window points.
    int barBottom() const { return bar->geometry().bottom() + 1; }
    QString buttonImage() const { return bar->emotionButton()->image().name(); }
    void pressReturn() {
        d.type(bar->textField(), QString());
        QTest::keyClick(bar->textField(), Qt::Key_Return);
        d.settle();
    }
    void openEmoji() {
        d.tap(bar->emotionButton());
        d.advance(ZTTopicInputView::kAnimationMs);
    }

    zt::test::Driver d;
    Host host;
    ZTTopicInputView* bar = nullptr;
};

TEST_F(TopicInputViewTest, RidesOnTheKeyboardInSight) {
    const int screen = d.window()->height();
    EXPECT_EQ(barBottom(), screen);
    d.showKeyboard(252);
    d.advance(ZTTopicInputView::kAnimationMs);
    EXPECT_EQ(barBottom(), screen - 252);
    d.hideKeyboard();
    d.advance(ZTTopicInputView::kAnimationMs);
    EXPECT_EQ(barBottom(), screen);

    // Out of its view, frames change nothing.
    openEmoji();
    ASSERT_FALSE(bar->isLuaghFace());
    QWidget* host = bar->parentWidget();
    bar->setParent(nullptr);
    d.showKeyboard();
    EXPECT_FALSE(bar->isLuaghFace());
    bar->setParent(host);
}

TEST_F(TopicInputViewTest, TheEmojiKeyboardOpensClosesAndHandsOverToTyping) {
    const int screen = d.window()->height();
    bar->textField()->setText(QStringLiteral("ab"));
    openEmoji();
    platform::EmojiKeyboard* keyboard = bar->emojiKeyboardView();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(keyboard->geometry(), QRect(0, screen - 216, d.window()->width(), 216));
    EXPECT_EQ(barBottom(), screen - 216);
    EXPECT_EQ(buttonImage(), "keyboard_keyboard");
    EXPECT_EQ(host.dimmings, 1);
    EXPECT_FALSE(bar->isLuaghFace());
    EXPECT_TRUE(keyboard->isCategoryBarHidden());
    EXPECT_EQ(keyboard->currentCategory(), 1);

    // An emoji goes in at the cursor, where the backspace beside it takes it away again.
    QTextCursor start = bar->textField()->textCursor();
    start.movePosition(QTextCursor::Start);
    bar->textField()->setTextCursor(start);
    const QString emoji = keyboard->visibleEmoji().first();
    ASSERT_TRUE(d.tap(emoji));
    EXPECT_EQ(bar->textField()->text(), emoji + "ab");
    emit keyboard->didPressBackspace();
    EXPECT_EQ(bar->textField()->text(), "ab");

    // "发送" hands the text over and closes the keyboard.
    ASSERT_TRUE(d.tap(QStringLiteral("发送")));
    EXPECT_EQ(host.sent, QStringList{"ab"});
    EXPECT_EQ(bar->emojiKeyboardView(), nullptr);
    d.advance(ZTTopicInputView::kAnimationMs);
    d.settle();
    EXPECT_TRUE(d.findAll<platform::EmojiKeyboard>().isEmpty());
    EXPECT_EQ(buttonImage(), "keyboard_emotion");
    EXPECT_EQ(barBottom(), screen);

    // The next tap types; the one after opens the emoji keyboard again.
    d.tap(bar->emotionButton());
    EXPECT_TRUE(bar->textField()->isFirstResponder());
    EXPECT_EQ(bar->emojiKeyboardView(), nullptr);
    EXPECT_TRUE(bar->isLuaghFace());
    openEmoji();
    EXPECT_NE(bar->emojiKeyboardView(), nullptr);

    // A tap on the text takes the emoji keyboard away at once, and the bar down with it: no
    // keyboard is up on a desktop. One that comes up then lifts it.
    d.tap(bar->textField());
    EXPECT_EQ(bar->emojiKeyboardView(), nullptr);
    EXPECT_TRUE(bar->textField()->isFirstResponder());
    d.advance(ZTTopicInputView::kAnimationMs);
    EXPECT_EQ(barBottom(), screen);
    d.showKeyboard(252);
    d.advance(ZTTopicInputView::kAnimationMs);
    EXPECT_EQ(barBottom(), screen - 252);

    // With a keyboard up, the bar goes from the emoji keyboard's place onto that one.
    openEmoji();
    ASSERT_EQ(barBottom(), screen - 216);
    d.tap(bar->textField());
    d.advance(ZTTopicInputView::kAnimationMs);
    EXPECT_EQ(barBottom(), screen - 252);
}

TEST_F(TopicInputViewTest, OnlyALoneLineBreakSends) {
    // Return with nothing typed sends "" (the host judges it).
    pressReturn();
    EXPECT_EQ(host.sent, QStringList{""});
    EXPECT_FALSE(bar->textField()->isFirstResponder());

    d.type(bar->textField(), QStringLiteral("hello"));
    pressReturn();
    EXPECT_EQ(host.sent.last(), "hello");
    EXPECT_EQ(bar->textField()->text(), "hello");

    // Pasted lines go in as they are.
    bar->textField()->setText(QString());
    QApplication::clipboard()->setText(QStringLiteral("a\nb"));
    bar->textField()->setFocus();
    bar->textField()->paste();
    EXPECT_EQ(bar->textField()->text(), "a\nb");
    EXPECT_EQ(host.sent.size(), 2);

    // A text equal to the placeholder goes as it is from the return key, as "" from "发送".
    bar->textField()->setText(ZTTopicInputView::kPlaceholder);
    pressReturn();
    EXPECT_EQ(host.sent.last(), ZTTopicInputView::kPlaceholder);
    openEmoji();
    ASSERT_TRUE(d.tap(QStringLiteral("发送")));
    EXPECT_EQ(host.sent.last(), "");
}

// The bar takes no more than a comment the service accepts (50 UTF-16 units, an emoji 2), by
// whichever way the text comes; what would pass the limit is refused whole, and deleting still
// works at the limit.
TEST_F(TopicInputViewTest, StopsAtTheLengthACommentCanBeSent) {
    enum Way { Typed, Composed, Pasted, Emoji };
    struct Case {
        const char* name;
        Way way;
        int before;  // characters there already
        QString added;
        int after;
    };
    const QString kEmoji = QStringLiteral("EMOJI");  // the keyboard's first emoji
    const QList<Case> cases = {
        {"typed 50th", Typed, 49, "x", 50},
        {"typed 51st", Typed, 50, "x", 50},
        {"composed 51st", Composed, 50, QStringLiteral("好"), 50},
        {"pasted 50th", Pasted, 49, "x", 50},
        {"pasted past the limit", Pasted, 48, "xyz", 48},
        {"emoji to 50", Emoji, 48, kEmoji, 50},
        {"emoji to 51", Emoji, 49, kEmoji, 49},
    };
    platform::TextView* field = bar->textField();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(QString(c.before, QChar(0x5b57)));
        switch (c.way) {
            case Typed:
            case Composed:
                d.type(field, c.added);
                break;
            case Pasted:
                QApplication::clipboard()->setText(c.added);
                field->setFocus();
                field->paste();
                break;
            case Emoji: {
                openEmoji();
                platform::EmojiKeyboard* keyboard = bar->emojiKeyboardView();
                ASSERT_NE(keyboard, nullptr);
                const QString emoji = keyboard->visibleEmoji().first();
                ASSERT_EQ(emoji.size(), 2);
                ASSERT_TRUE(d.tap(emoji));
                d.tap(bar->emotionButton());  // back to typing
                d.advance(ZTTopicInputView::kAnimationMs);
                break;
            }
        }
        EXPECT_EQ(field->text().size(), c.after);
    }
    field->setText(QString(50, QChar(0x5b57)));
    d.type(field, QString());
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text().size(), 49);
}

TEST_F(TopicInputViewTest, GrowsALineAtATimeAndShrinksBack) {
    const double oneLine = bar->barHeight();
    EXPECT_NEAR(oneLine, bar->textField()->contentSize().height() + 12, 0.01);
    const double lineHeight =
        oneLine - 12 - platform::TextView::kInsetTop - platform::TextView::kInsetBottom;
    bar->textField()->setText(QString(55, QChar(0x5b57)));  // three lines of 21 or so
    d.settle();
    const double content = bar->textField()->contentSize().height();
    EXPECT_NEAR(content - 16, 3 * lineHeight, 3);
    EXPECT_NEAR(bar->barHeight(), content + 12, 0.01);
    EXPECT_EQ(bar->height(), qRound(content + 12));
    EXPECT_EQ(barBottom(), d.window()->height());
    bar->textField()->setText(QStringLiteral("短"));
    d.settle();
    EXPECT_NEAR(bar->barHeight(), oneLine, 0.01);
}

}  // namespace
