// The profile's label row: chips in left-aligned lines, the row as tall as they are plus 30,
// worked out at once and reported once; no labels: 100 and nothing reported.

#include <gtest/gtest.h>

#include "core/model/ZTLableItem.h"
#include "me/ZTLabelItemCell.h"
#include "me/ZTLabelMenuItem.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/ui/ViewController.h"
#include "tests/support/Driver.h"

namespace {

platform::ModelList<ZTLableItem> labels(const QStringList& names) {
    platform::ModelList<ZTLableItem> out;
    for (const QString& name : names) {
        auto item = ZTLableItem::labelItemWithName(name);
        item->colorR = 3;
        item->colorG = 169;
        item->colorB = 245;
        out << item;
    }
    return out;
}

// Enough chips for two lines at the phone's width.
const QStringList kTwoLines = {"学霸", "篮球", "摄影爱好者", "吉他", "夜猫子", "跑步"};

struct Heights : ZTLabelMenuItemDelegate {
    QList<double> reported;
    ZTUserInfoStackView* stack = nullptr;
    void labelMenuItemContentChange(double height) override {
        reported << height;
        if (stack) stack->updateLayoutWithMark("LABEL_ITEM");
    }
};

TEST(LabelRow, OneLineIs65TwoLines110AndTheRowsBelowMoveWithIt) {
    zt::test::Driver d;
    auto* screen = new platform::ViewController();
    d.show(screen);
    auto* stack = new ZTUserInfoStackView(screen->view());
    stack->setGeometry(screen->view()->rect());
    stack->show();
    Heights heights;
    heights.stack = stack;

    auto* row = new ZTLabelMenuItem(labels({"学霸", "篮球"}));
    EXPECT_EQ(row->height(), 65) << "35 for one line of chips, plus 30";
    row->setDelegate(&heights);
    row->mark("LABEL_ITEM");
    stack->addStackView(row);
    stack->addStackView(ZTMenuItemView::menuItemViewWithTitle("学历经历", 50, nullptr, nullptr));
    d.settle();
    QWidget* below = stack->subMenuItem().last();
    EXPECT_EQ(below->geometry().top(), 65);
    EXPECT_TRUE(heights.reported.isEmpty());
    EXPECT_EQ(ZTLabelItemCell::sizeWithLabelItem(*labels({"学霸"}).first()).height(), 35);

    row->bindModel(labels(kTwoLines));
    EXPECT_EQ(row->height(), 110) << "35 + 10 + 35 + 30";
    EXPECT_EQ(heights.reported, QList<double>({110}));
    EXPECT_EQ(below->geometry().top(), 110);
    EXPECT_EQ(stack->contentSize().height(), 160);
    d.settle();
    EXPECT_EQ(row->labelView()->findChildren<ZTLabelItemCell*>().size(), kTwoLines.size());

    // An empty re-bind shows no chips and changes nothing else.
    row->bindModel({});
    EXPECT_EQ(row->height(), 110);
    EXPECT_EQ(heights.reported.size(), 1);
}

TEST(LabelRow, WithoutLabelsItIs100AndReportsNothing) {
    zt::test::Driver d;
    Heights heights;
    auto* row = new ZTLabelMenuItem({});
    row->setDelegate(&heights);
    EXPECT_EQ(row->height(), 100);
    row->bindModel({});
    EXPECT_EQ(row->height(), 100);
    EXPECT_TRUE(heights.reported.isEmpty());
    delete row;
}

}  // namespace
