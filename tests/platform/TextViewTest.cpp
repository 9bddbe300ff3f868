// The multi-line text view: plain text, placeholder, the should-begin and should-change hooks
// for every kind of edit, content size changes and delete backward.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"
#include "tests/support/Pictures.h"

namespace {

using platform::TextView;

struct Edit {
    int position;
    int length;
    QString replacement;
    bool operator==(const Edit&) const = default;
    friend void PrintTo(const Edit& e, std::ostream* os) {
        *os << "{" << e.position << "," << e.length << ",\"" << e.replacement.toStdString()
            << "\"}";
    }
};

struct Form {
    zt::test::Driver d;
    platform::ViewController* vc = new platform::ViewController();
    TextView* text = nullptr;
    QObject owner;
    QList<Edit> asked;
    bool allow = true;

    Form() {
        d.show(vc);
        text = new TextView(vc->view());
        text->setFont(platform::systemFont(15));
        text->setGeometry(5, 100, 325, 40);
        text->setPlaceholder(QStringLiteral("评论"));
        text->show();
        text->setShouldChangeText(&owner, [this](int p, int l, const QString& r) {
            asked.append({p, l, r});
            return allow;
        });
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(text, k, m); }
};

TEST(TextView, PlaceholderAndPlainTextOnly) {
    Form f;
    EXPECT_EQ(f.d.find(QStringLiteral("评论")), f.text) << "found by its placeholder while empty";
    f.text->setText(QStringLiteral("<b>粗体</b>"));
    EXPECT_EQ(f.text->text(), QStringLiteral("<b>粗体</b>"));
    EXPECT_FALSE(f.d.find(QStringLiteral("评论")));

    f.text->setText(QString());
    auto* html = new QMimeData();  // the clipboard takes it
    html->setHtml(QStringLiteral("<i>斜体</i>"));
    html->setText(QStringLiteral("斜体"));
    QApplication::clipboard()->setMimeData(html, QClipboard::Clipboard);
    f.text->setFocus();
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.text->toHtml().contains("<i>"), false);
    EXPECT_EQ(f.text->text(), QStringLiteral("斜体"));
    EXPECT_EQ(f.asked, (QList<Edit>{{0, 0, QStringLiteral("斜体")}}));
}

// A screen reader names the view by what it asks for, following a new prompt ("回复 小明:"); a
// name the screen gave stays.
TEST(TextView, ReadsAsItsPlaceholderUnlessTheScreenNamedIt) {
    Form f;
    const auto name = [&f] {
        return QAccessible::queryAccessibleInterface(f.text)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(), QStringLiteral("评论"));
    f.text->setPlaceholder(QStringLiteral("回复 小明:"));
    EXPECT_EQ(name(), QStringLiteral("回复 小明:"));
    f.text->setAccessibleName(QStringLiteral("留言"));
    f.text->setPlaceholder(QStringLiteral("评论"));
    EXPECT_EQ(name(), QStringLiteral("留言"));
    EXPECT_EQ(f.text->placeholder(), QStringLiteral("评论"));
}

TEST(TextView, AsksBeforeEveryEditAndDropsRefusedOnes) {
    Form f;
    f.d.type(f.text, QStringLiteral("ab"));
    f.key(Qt::Key_Return);
    f.d.type(f.text, QStringLiteral("中文"));
    f.key(Qt::Key_Backspace);
    f.key(Qt::Key_Home);  // start of the second line
    f.key(Qt::Key_Delete);
    EXPECT_EQ(f.text->text(), QStringLiteral("ab\n"));
    EXPECT_EQ(f.asked, (QList<Edit>{{0, 0, "a"},
                                    {1, 0, "b"},
                                    {2, 0, "\n"},
                                    {3, 0, QStringLiteral("中文")},
                                    {4, 1, ""},
                                    {3, 1, ""}}));

    // Refused: a lone return, typing, a commit, a paste, a cut, delete backward.
    f.text->setText(QStringLiteral("留着"));
    f.asked.clear();
    f.allow = false;
    f.key(Qt::Key_Return);
    f.d.type(f.text, QStringLiteral("x你"));
    f.key(Qt::Key_Backspace);
    f.text->selectAll();
    f.key(Qt::Key_X, Qt::ControlModifier);
    f.text->deleteBackward();
    EXPECT_EQ(f.text->text(), QStringLiteral("留着"));
    EXPECT_EQ(f.asked,
              (QList<Edit>{
                  {2, 0, "\n"}, {2, 0, QStringLiteral("x你")}, {1, 1, ""}, {0, 2, ""}, {0, 2, ""}}))
        << "return, the commit, backspace, cutting and deleting the selection";

    // Text set by code is not asked about; a hook whose owner is gone is not asked at all.
    f.asked.clear();
    f.text->setText(QStringLiteral("代码"));
    EXPECT_TRUE(f.asked.isEmpty());
    auto* gone = new QObject();
    f.text->setShouldChangeText(gone, [](int, int, const QString&) { return false; });
    delete gone;
    f.d.type(f.text, QStringLiteral("!"));
    EXPECT_EQ(f.text->text(), QStringLiteral("代码!"));
}

TEST(TextView, BeginsEditingOnlyWhenAllowed) {
    Form f;
    bool allowBegin = false;
    int asked = 0;
    f.text->setShouldBeginEditing(&f.owner, [&] {
        ++asked;
        return allowBegin;
    });
    QSignalSpy began(f.text, &TextView::didBeginEditing);
    QSignalSpy ended(f.text, &TextView::didEndEditing);

    f.d.tap(f.text);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(f.text->isFirstResponder());
    EXPECT_EQ(began.count(), 0);

    allowBegin = true;
    EXPECT_TRUE(f.text->becomeFirstResponder());
    EXPECT_EQ(began.count(), 1);
    f.d.tap(f.text);
    EXPECT_EQ(asked, 2) << "not asked again while editing";

    platform::endEditing(f.vc->view());
    EXPECT_FALSE(f.text->isFirstResponder());
    EXPECT_EQ(ended.count(), 1);
}

TEST(TextView, ReportsContentSizeAsLinesComeAndGo) {
    Form f;
    QList<qreal> heights;
    QObject::connect(f.text, &TextView::contentSizeChanged,
                     [&](QSizeF s) { heights.append(s.height()); });
    const qreal one = f.text->contentSize().height();
    EXPECT_GT(one, 15 + TextView::kInsetTop + TextView::kInsetBottom);

    f.d.type(f.text, QStringLiteral("一"));
    EXPECT_TRUE(heights.isEmpty()) << "no change, no report";
    f.key(Qt::Key_Return);
    f.d.type(f.text, QStringLiteral("二"));
    f.key(Qt::Key_Return);
    f.d.type(f.text, QStringLiteral("三"));
    const qreal three = f.text->contentSize().height();
    const qreal line = (three - one) / 2;
    EXPECT_GT(line, 15);
    ASSERT_FALSE(heights.isEmpty());
    EXPECT_EQ(heights.last(), three);

    f.key(Qt::Key_Backspace);
    f.key(Qt::Key_Backspace);
    EXPECT_NEAR(f.text->contentSize().height(), one + line, 0.5);
    EXPECT_EQ(heights.last(), f.text->contentSize().height());

    // A long line wraps at the width.
    f.text->setText(QString(60, QChar(0x5B57)));
    EXPECT_GT(f.text->contentSize().height(), one + line);
}

// A view that follows its own size reports (a bar growing with its text) and is built before its
// screen has its size: Qt's scroll area takes the resizes made from inside its own layout late.
// Its lines still wrap at the width the view ends with, and every line is in sight.
TEST(TextView, WrapsAtItsWidthAlsoWhenItFollowsItsOwnSizeReports) {
    const QList<int> margins = {50, 100, 200};
    const QList<QString> texts = {
        QString(50, QChar(0x5B57)), QString::fromUtf8("😀🎉👍").repeated(12),
        QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(3)};
    for (const int margin : margins) {
        for (const QString& typed : texts) {
            SCOPED_TRACE(margin);
            SCOPED_TRACE(typed.left(6).toStdString());
            zt::test::Driver d;
            auto* vc = new platform::ViewController();
            QWidget* host = vc->view();
            auto* text = new TextView(host);
            text->setFont(platform::systemFont(15));
            const auto place = [host, text, margin] {
                text->setGeometry(5, 0, host->width() - margin,
                                  int(std::ceil(text->contentSize().height())));
            };
            QObject::connect(text, &TextView::contentSizeChanged, text, place);
            place();
            d.show(vc);
            d.settle();
            place();  // the screen places it again once in sight
            text->setFocus();
            d.type(text, typed);
            d.settle();

            const int shown = text->viewport()->width();
            EXPECT_EQ(shown, host->width() - margin - 2 * int(TextView::kInsetSide));
            EXPECT_EQ(text->document()->pageSize().width(), shown);
            qreal widest = 0;
            for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
                for (int i = 0; i < b.layout()->lineCount(); ++i)
                    widest = std::max(widest, b.layout()->lineAt(i).naturalTextWidth());
            EXPECT_LE(widest, shown);
            EXPECT_GT(widest, shown / 2) << "lines filled to the width";
            EXPECT_EQ(text->horizontalScrollBar()->value(), 0) << "the first glyph in sight";
            EXPECT_LE(text->document()->size().height(), text->viewport()->height() + 1)
                << "every line in sight";
        }
    }
}

TEST(TextView, DeleteBackwardTakesWholeEmojiAndTheSelection) {
    Form f;
    f.text->setText(QStringLiteral("好😀👍🏽"));
    f.text->deleteBackward();
    EXPECT_EQ(f.text->text(), QStringLiteral("好😀"));
    f.text->deleteBackward();
    EXPECT_EQ(f.text->text(), QStringLiteral("好"));
    EXPECT_EQ(f.asked.last(), (Edit{1, 2, ""}));

    f.text->setText(QStringLiteral("abc"));
    QTextCursor c = f.text->textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    f.text->setTextCursor(c);
    f.text->deleteBackward();
    EXPECT_EQ(f.text->text(), QStringLiteral("c"));
    c = f.text->textCursor();
    c.setPosition(0);
    f.text->setTextCursor(c);
    f.asked.clear();
    f.text->deleteBackward();
    EXPECT_EQ(f.text->text(), QStringLiteral("c"));
    EXPECT_TRUE(f.asked.isEmpty()) << "nothing before the cursor: nothing to ask";
}

// A key of the emoji keyboard: in place of the selection or at the cursor, asked first. Setting
// the text again and again keeps the one highlighter the view was made with.
TEST(TextView, InsertTextAsksFirstAndSettingTextKeepsOneHighlighter) {
    Form f;
    f.text->setText(QStringLiteral("ab"));
    QTextCursor c = f.text->textCursor();
    c.setPosition(1);
    f.text->setTextCursor(c);
    f.text->insertText(QStringLiteral("😀"));
    EXPECT_EQ(f.text->text(), QStringLiteral("a😀b"));
    EXPECT_EQ(f.asked.last(), (Edit{1, 0, QStringLiteral("😀")}));
    EXPECT_EQ(f.text->textCursor().position(), 3) << "after what went in";
    f.allow = false;
    f.text->insertText(QStringLiteral("x"));
    EXPECT_EQ(f.text->text(), QStringLiteral("a😀b"));

    for (int i = 0; i < 200; ++i) f.text->setText(QString(i, QChar(0x5b57)));
    EXPECT_EQ(f.text->document()->findChildren<QSyntaxHighlighter*>().size(), 1);
}

// What the emoji keyboard types shows in colour in the text view, as typed and as set; the text
// itself stays as typed.
TEST(TextView, ShowsEmojiInColour) {
    Form f;
    f.text->setFont(platform::systemFont(28));
    f.text->setGeometry(5, 100, 325, 60);
    const QString pointing =
        QStringLiteral("\u261D\uFE0F");  // ☝️, which a text font has in outline
    for (const bool typed : {false, true}) {
        f.text->setText(QString());
        if (typed)
            f.text->insertPlainText(QStringLiteral("好") + pointing);
        else
            f.text->setText(QStringLiteral("好") + pointing);
        f.d.settle();
        const QImage picture = f.text->viewport()->grab().toImage();
        EXPECT_TRUE(zt::test::hasColourBeyondInk(picture, Qt::white, Qt::black))
            << (typed ? "typed" : "set");
        EXPECT_EQ(f.text->text(), QStringLiteral("好") + pointing);
    }
}

}  // namespace
