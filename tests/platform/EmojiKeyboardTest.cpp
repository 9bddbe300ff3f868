// The emoji keyboard: its place among the window's layers, typing and backspace, pages and
// categories, the corner button, and the emoji set against the colour emoji font.
#include <gtest/gtest.h>

#include <QRawFont>
#include <QSignalSpy>

#include "platform/ui/controls/Button.h"
#include "platform/ui/screens/EmojiKeyboard.h"
#include "platform/ui/screens/ViewController.h"
#include "platform/ui/screens/Window.h"
#include "tests/support/Driver.h"
#include "tests/support/Pictures.h"

namespace {

using platform::EmojiKeyboard;

// Shows a ViewController through the driver, then places the keyboard along the bottom of the 375
// × 667 window. typed and backspaces record the keyboard's two signals.
struct Shown {
    zt::test::Driver d;
    platform::ViewController* vc = new platform::ViewController();
    EmojiKeyboard* kb = new EmojiKeyboard();
    QStringList typed;
    int backspaces = 0;

    Shown() {
        d.show(vc);
        kb->showInWindow(d.window(),
                         QRect(0, 667 - EmojiKeyboard::kHeight, 375, EmojiKeyboard::kHeight));
        QObject::connect(kb, &EmojiKeyboard::didUseEmoji, [this](const QString& e) { typed << e; });
        QObject::connect(kb, &EmojiKeyboard::didPressBackspace, [this] { ++backspaces; });
        // Settles the driver before any test reads geometry or taps.
        d.settle();
    }
};

TEST(EmojiKeyboard, LiesInTheKeyboardLayerAndTypes) {
    Shown s;
    // 667 − 451 = 216, so kHeight is 216 here.
    EXPECT_EQ(s.kb->geometry(), QRect(0, 451, 375, 216)) << "keeps its own frame";
    EXPECT_EQ(s.d.window()->layers(platform::Window::Layer::Keyboard), QList<QWidget*>{s.kb});
    // (100, 500) lies inside the keyboard's frame, so the window's hit test must reach the same
    // child the keyboard itself reports, and not the screen beneath it.
    EXPECT_EQ(s.d.window()->childAt(100, 500),
              s.kb->childAt(s.kb->mapFrom(s.d.window(), QPoint(100, 500))))
        << "over the screen";

    const QStringList page = s.kb->visibleEmoji();
    ASSERT_EQ(page.size(), EmojiKeyboard::kPerPage);
    ASSERT_TRUE(s.d.tap(page[0]));
    ASSERT_TRUE(s.d.tap(page[8]));
    // The backspace key is found by its label.
    ASSERT_TRUE(s.d.tap(QStringLiteral("删除")));
    EXPECT_EQ(s.typed, (QStringList{page[0], page[8]}));
    EXPECT_EQ(s.backspaces, 1);
}

TEST(EmojiKeyboard, SwipesPagesAndSwitchesCategories) {
    Shown s;
    const QStringList first = s.kb->visibleEmoji();
    ASSERT_GT(s.kb->pageCount(), 1);
    // The point (300, 60) in keyboard coordinates, mapped to the window. A swipe of 150 to the
    // left turns to page 1, and swiping right goes back.
    const QPoint mid = s.kb->mapTo(s.d.window(), QPoint(300, 60));
    s.d.swipe(mid, mid - QPoint(150, 0));
    EXPECT_EQ(s.kb->currentPage(), 1);
    EXPECT_NE(s.kb->visibleEmoji(), first);
    EXPECT_TRUE(s.typed.isEmpty()) << "a swipe over the keys types nothing";
    s.d.swipe(mid - QPoint(150, 0), mid);
    EXPECT_EQ(s.kb->visibleEmoji(), first);
    s.d.swipe(mid - QPoint(150, 0), mid);
    EXPECT_EQ(s.kb->currentPage(), 0) << "no page before the first";

    // The last page holds the rest.
    s.kb->setCurrentPage(99);
    EXPECT_EQ(s.kb->currentPage(), s.kb->pageCount() - 1);
    const int total = int(EmojiKeyboard::categories()[0].emoji.size());
    EXPECT_EQ(s.kb->visibleEmoji().size(),
              total - (s.kb->pageCount() - 1) * EmojiKeyboard::kPerPage);

    // Tapping a category's name switches to it and starts again at page 0.
    ASSERT_TRUE(s.d.tap(EmojiKeyboard::categories()[2].name));
    EXPECT_EQ(s.kb->currentCategory(), 2);
    EXPECT_EQ(s.kb->currentPage(), 0);
    EXPECT_EQ(s.kb->visibleEmoji().first(), EmojiKeyboard::categories()[2].emoji.first());

    // With the bar hidden, the driver finds no category button.
    s.kb->setCategoryBarHidden(true);
    s.d.settle();
    EXPECT_FALSE(s.d.find(EmojiKeyboard::categories()[0].name));
}

TEST(EmojiKeyboard, KeepsTheCornerForTheOwnersButton) {
    Shown s;
    auto* send = new platform::Button();
    send->setTitle(QStringLiteral("发送"));
    send->resize(80, 35);
    s.kb->setAccessoryView(send);
    s.d.settle();
    // Pinned to the bottom-right corner: (375 − 80, 216 − 35) = (295, 181).
    EXPECT_EQ(send->geometry(), QRect(375 - 80, 216 - 35, 80, 35));
    int sent = 0;
    QObject::connect(send, &QAbstractButton::clicked, [&] { ++sent; });
    ASSERT_TRUE(s.d.tap(QStringLiteral("发送")));
    EXPECT_EQ(sent, 1);
    // The category bar ends where the button starts.
    for (const auto& c : EmojiKeyboard::categories()) {
        QWidget* b = s.d.find(c.name);
        ASSERT_TRUE(b) << c.name.toStdString();
        // Every category button must end at or before x = 295, so the bar never runs under the
        // button.
        EXPECT_LE(b->geometry().right(), 375 - 80);
    }
    s.d.render(s.kb, QStringLiteral("platform_emoji_keyboard"));
}

// Every key draws its emoji in colour, as a phone's keyboard does, also those a text font holds in
// outline (☝, ☁, ✂).
TEST(EmojiKeyboard, EveryKeyDrawsItsEmojiInColour) {
    Shown s;
    const QColor keyInk(90, 90, 90);
    for (int c = 0; c < EmojiKeyboard::categories().size(); ++c) {
        s.kb->setCurrentCategory(c);
        for (int page = 0; page < s.kb->pageCount(); ++page) {
            s.kb->setCurrentPage(page);
            s.d.settle();
            const QImage drawn = s.kb->grab().toImage();
            const QStringList shown = s.kb->visibleEmoji();
            int keys = 0;
            for (QWidget* key : s.kb->findChildren<QWidget*>()) {
                if (!key->isVisible() || !shown.contains(key->accessibleName())) continue;
                ++keys;
                // The grab is in device pixels, so the key's position and size are scaled by
                // devicePixelRatio before cutting out its cell.
                const QImage cell =
                    drawn.copy(QRect(key->mapTo(s.kb, QPoint(0, 0)) * drawn.devicePixelRatio(),
                                     key->size() * drawn.devicePixelRatio()));
                // The cell's top-left pixel serves as the background. Colour other than it and the
                // grey key ink means the emoji was drawn in colour.
                EXPECT_TRUE(zt::test::hasColourBeyondInk(cell, cell.pixelColor(0, 0), keyInk))
                    << "an outline: " << key->accessibleName().toStdString();
            }
            // Every emoji shown must have exactly one visible key bearing its name.
            EXPECT_EQ(keys, shown.size());
        }
    }
}

TEST(EmojiKeyboard, EveryEmojiIsInTheColourFont) {
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Color Emoji")));
    ASSERT_TRUE(font.isValid());
    for (const auto& c : EmojiKeyboard::categories()) {
        // Each category must fill more than one page.
        EXPECT_GT(c.emoji.size(), EmojiKeyboard::kPerPage) << c.name.toStdString();
        for (const QString& e : c.emoji) {
            // Only the first code point of each emoji is looked up. count(e) == 1 rejects a repeat
            // within its category.
            EXPECT_TRUE(font.supportsCharacter(e.toUcs4().first())) << e.toStdString();
            EXPECT_EQ(c.emoji.count(e), 1) << "twice: " << e.toStdString();
        }
    }
}

}  // namespace
