// The menu row stack: rows placed by frames one under the other at the screen's width, found
// and re-stacked by mark, titled rows with their second line, arrow and right-hand view.

#include <gtest/gtest.h>

#include <cmath>

#include <QAccessible>
#include <QLabel>

#include "core/Constant.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTMenuSectionView.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"

namespace {

ZTMenuItemView* row(const QString& title, double height, const QString& mark = QString()) {
    auto* r = ZTMenuItemView::menuItemViewWithTitle(title, height, nullptr, nullptr);
    if (!mark.isNull()) r->mark(mark);
    return r;
}

QList<QRect> frames(const ZTUserInfoStackView& stack) {
    QList<QRect> out;
    for (ZTBaseMenuItem* r : stack.subMenuItem()) out << r->geometry();
    return out;
}

TEST(MenuRowStack, AnEmptyStackFindsNothingAndTheFirstRowLandsAtTheTop) {
    ZTUserInfoStackView stack;
    EXPECT_EQ(stack.findMenuItemIndexByIdentity("A"), 0);
    EXPECT_EQ(stack.findMenuItemByMark("A"), nullptr);
    EXPECT_EQ(stack.findMenuItemRightViewByMark("A"), nullptr);
    stack.updateLayoutWithMark("A");
    EXPECT_EQ(stack.contentHeight(), 0);

    stack.addStackView(row("头像", 60, "A"));
    stack.addStackView(row("昵称", 44, "B"));
    stack.addStackView(ZTMenuSectionView::menuSectionWithTitle("个人信息", 35));
    const int w = int(Constant::screenWidth());
    EXPECT_EQ(frames(stack),
              QList<QRect>({QRect(0, 0, w, 60), QRect(0, 60, w, 44), QRect(0, 104, w, 35)}));
    EXPECT_EQ(stack.contentSize(), QSizeF(w, 139));

    // Anything that is not a menu row is ignored.
    auto* plain = new QLabel("x");
    stack.addStackView(plain);
    EXPECT_EQ(stack.subMenuItem().size(), 3);
    EXPECT_EQ(plain->parent(), nullptr);
    EXPECT_EQ(stack.contentSize(), QSizeF(w, 139));
    delete plain;
}

struct RestackCase {
    const char* name;
    QString mark;     // the row whose height changes is "C"; the stack re-stacks from this mark
    QList<int> tops;  // the rows' tops afterwards
};

class MenuRowRestack : public ::testing::TestWithParam<RestackCase> {};

TEST_P(MenuRowRestack, MovesTheRowsFromTheMarkDownAndTheContentWithThem) {
    ZTUserInfoStackView stack;
    for (const char* m : {"A", "B", "C", "D", "E"}) stack.addStackView(row(m, 44, m));
    // Rows above the mark keep their frames even when they are stale.
    stack.findMenuItemByMark("A")->setHeight(10);
    stack.findMenuItemByMark("C")->setHeight(80);
    stack.updateLayoutWithMark(GetParam().mark);
    QList<int> tops;
    for (const QRect& f : frames(stack)) tops << f.top();
    EXPECT_EQ(tops, GetParam().tops);
    EXPECT_EQ(stack.contentSize().height(), frames(stack).last().bottom() + 1);
    EXPECT_EQ(stack.findMenuItemByMark("C")->geometry().height(), 80);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MenuRowRestack,
    ::testing::Values(RestackCase{"FromTheChangedRow", "C", {0, 44, 88, 168, 212}},
                      RestackCase{"UnknownMarkFromTheTop", "Z", {0, 10, 54, 134, 178}},
                      RestackCase{"EmptyMarkFromTheTop", "", {0, 10, 54, 134, 178}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuRowStack, MarksMatchExactlyAndTheUpperRowWins) {
    ZTUserInfoStackView stack;
    stack.addStackView(row("a", 44, ""));
    stack.addStackView(row("b", 44, "SIGN_ITEM"));
    stack.addStackView(row("c", 44, "SIGN_ITEM"));
    ZTBaseMenuItem* first = stack.subMenuItem().first();
    EXPECT_FALSE(first->equalsMark("")) << "the empty text never matches, not even itself";
    EXPECT_FALSE(first->equalsMark(QString()));
    EXPECT_FALSE(stack.subMenuItem().at(1)->equalsMark("SIGN_ITEM "));
    EXPECT_FALSE(stack.subMenuItem().at(1)->equalsMark("sign_item"));
    EXPECT_EQ(stack.findMenuItemIndexByIdentity("SIGN_ITEM"), 1);
    EXPECT_EQ(stack.findMenuItemByMark("SIGN_ITEM"), stack.subMenuItem().at(1));
}

TEST(MenuRowStack, TitledRowsSubLabelArrowRightViewAndTaps) {
    zt::test::Driver d;
    auto* screen = new platform::ViewController();
    d.show(screen);
    auto* stack = new ZTUserInfoStackView(screen->view());
    stack->setGeometry(screen->view()->rect());
    stack->show();

    int taps = 0;
    auto* titled = ZTMenuItemView::menuItemViewWithTitle(
        "昵称", 44,
        [] {
            auto* l = new platform::Label("小明");
            return l;
        },
        [](QWidget* right) { right->resize(60, 20); }, [&taps](ZTBaseMenuItem*) { ++taps; });
    titled->mark("NICKNAME_ITEM");
    EXPECT_EQ(stack->findMenuItemRightViewByMark("NICKNAME_ITEM"), nullptr);
    stack->addStackView(titled);
    auto* section = ZTMenuSectionView::menuSectionWithTitle("教育经历", 35);
    section->mark("SECTION");
    stack->addStackView(section);
    d.settle();

    // The right-hand view is built at the first layout, sized by its layout block, 30 in.
    QWidget* right = stack->findMenuItemRightViewByMark("NICKNAME_ITEM");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->size(), QSize(60, 20));
    EXPECT_EQ(right->geometry().right() + 1, titled->width() - 30);
    EXPECT_EQ(stack->findMenuItemRightViewByMark("SECTION"), nullptr) << "not a titled row";

    // The arrow of the creation; style 1 takes it away.
    ASSERT_NE(titled->indicatorView(), nullptr);
    EXPECT_EQ(titled->indicatorView()->image().name(), "indicator_right");
    titled->setIndicatorStyle(1);
    EXPECT_EQ(titled->indicatorView(), nullptr);
    EXPECT_TRUE(titled->findChildren<platform::ImageView*>().isEmpty());

    // One second line, whose text the last call decides.
    titled->setSubLabelText("2010-2013,高中");
    titled->setSubLabelText("2013-2016,大学");
    EXPECT_EQ(titled->findChildren<platform::Label*>(QStringLiteral("subLabelView")).size(), 1);
    EXPECT_EQ(titled->subLabelView()->text(), "2013-2016,大学");
    EXPECT_EQ(titled->subLabelView()->geometry().top(),
              titled->titleView()->geometry().bottom() + 1 + 2);
    // An education record's row, 60 high: both lines inside it, centred together.
    titled->resize(titled->width(), 60);
    titled->layoutSubviews();
    const int above = titled->titleView()->geometry().top();
    const int below = 60 - (titled->subLabelView()->geometry().bottom() + 1);
    EXPECT_GE(below, 0);
    EXPECT_LE(std::abs(above - below), 1);

    d.tap(titled->titleView());
    EXPECT_EQ(taps, 1) << "a tap on the title is a tap on the row";
    d.tap(section);  // a section row has no action
    EXPECT_EQ(taps, 1);
    // Nor is it a button to a screen reader: a row with an action is, and its press taps it.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(titled);
    EXPECT_EQ(row->role(), QAccessible::Button);
    ASSERT_TRUE(row->actionInterface());
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 2);
    EXPECT_NE(QAccessible::queryAccessibleInterface(section)->role(), QAccessible::Button);
}

}  // namespace
