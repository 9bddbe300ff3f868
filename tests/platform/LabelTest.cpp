// The label keeps its text laid out between paints: whatever changes the layout (the text, the
// font, the formats, the lines, the width) shows at the next paint and in the size it asks for,
// exactly as a label made with the new settings shows it.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <ostream>

#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "tests/support/Pictures.h"

namespace {

using platform::Label;

constexpr int kWidth = 120;
constexpr int kHeight = 90;

void setUp(Label& label) {
    label.setText(QStringLiteral("图书馆四楼的窗边是最好的自习位置，周末开放到晚上十点吗？"));
    label.setFont(platform::systemFont(15));
    label.setNumberOfLines(0);
    label.resize(kWidth, kHeight);
}

QImage drawn(Label& label) {
    QImage out(kWidth + 40, kHeight, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    label.render(&out);
    return out;
}

struct Change {
    const char* name;
    std::function<void(Label&)> apply;
};

void PrintTo(const Change& change, std::ostream* os) {
    *os << change.name;
}

class LabelLayoutTest : public ::testing::TestWithParam<Change> {};

TEST_P(LabelLayoutTest, AChangeShowsAsALabelMadeWithItDoes) {
    Label shown;
    setUp(shown);
    const QImage before = drawn(shown);
    (void)shown.sizeHint();
    GetParam().apply(shown);

    Label fresh;
    setUp(fresh);
    GetParam().apply(fresh);
    const QImage after = drawn(shown);
    EXPECT_NE(after, before) << "the change is one that shows";
    EXPECT_EQ(after, drawn(fresh));
    EXPECT_EQ(shown.sizeHint(), fresh.sizeHint());
    // Painted again unchanged, it shows the same.
    EXPECT_EQ(drawn(shown), after);
}

INSTANTIATE_TEST_SUITE_P(
    Label, LabelLayoutTest,
    ::testing::Values(
        Change{"Text", [](Label& l) { l.setText(QStringLiteral("有没有同学知道哪里还有空位？")); }},
        Change{"Font", [](Label& l) { l.setFont(platform::boldSystemFont(17)); }},
        Change{"Formats",
               [](Label& l) {
                   QTextCharFormat bold;
                   bold.setFont(platform::boldSystemFont(15));
                   l.setFormats({{0, 6, bold}});
               }},
        Change{"Lines", [](Label& l) { l.setNumberOfLines(2); }},
        Change{"Width", [](Label& l) { l.resize(kWidth + 40, kHeight); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Emoji in a text are drawn in colour: those the text font has no picture of, and those it holds
// in outline (☝, ☁) when the text asks for their emoji form (U+FE0F, as keyboards type them), a
// skin tone or a sequence; also on the last line of a text cut short.
TEST(LabelEmoji, AreDrawnInColour) {
    const QString cases[] = {
        QStringLiteral("点赞\u261D\uFE0F"),        // ☝️
        QStringLiteral("多云\u2601\uFE0F"),        // ☁️
        QStringLiteral("\u2764\uFE0F谢谢"),        // ❤️
        QStringLiteral("好\U0001F44D\U0001F3FD"),  // 👍🏽
    };
    for (const QString& text : cases) {
        for (int lines : {0, 1}) {
            Label label;
            label.setFont(platform::systemFont(28));
            label.setNumberOfLines(lines);
            // One line: the text goes on past the width, so its last line shown is cut short.
            label.setText(lines == 1 ? text + QStringLiteral("，还有很多很多话要说") : text);
            label.resize(lines == 1 ? 200 : 300, 60);
            QImage picture(label.size(), QImage::Format_ARGB32);
            picture.fill(Qt::white);
            label.render(&picture);
            EXPECT_TRUE(zt::test::hasColourBeyondInk(picture, Qt::white, Qt::black))
                << "an outline: " << text.toStdString() << " lines " << lines;
        }
    }
}

}  // namespace
