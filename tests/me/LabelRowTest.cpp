// The profile's label row: chips in left-aligned lines, the row as tall as they are plus 30,
// worked out at once and reported once; no labels: 100 and nothing reported.

#include <gtest/gtest.h>

#include "core/model/ZTLableItem.h"
#include "me/ZTLabelItemCell.h"
#include "me/ZTLabelMenuItem.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Accessibility.h"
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

// A tap anywhere on the row runs its tap action: on a chip, between chips, beside them, on the
// title. The chips take no tap of their own, for a finger or a screen reader, which reads them in
// the row's name.
TEST(LabelRow, ATapOnAChipOrBesideItIsATapOnTheRow) {
    zt::test::Driver d;
    zt::test::activateAccessibility();
    auto* screen = new platform::ViewController();
    d.show(screen);
    auto* stack = new ZTUserInfoStackView(screen->view());
    stack->setGeometry(screen->view()->rect());
    stack->show();
    auto* row = new ZTLabelMenuItem(labels(kTwoLines));
    int taps = 0;
    row->registerClickBlock([&taps](ZTBaseMenuItem*) { ++taps; });
    stack->addStackView(row);
    d.settle();

    platform::CollectionView* chips = row->labelView();
    const QRectF first = chips->frameForItem({0, 0});
    const QRectF second = chips->frameForItem({0, 1});
    const QRectF last = chips->frameForItem({0, int(kTwoLines.size()) - 1});
    ASSERT_EQ(first.top(), second.top()) << "two chips on the first line";
    const struct {
        const char* where;
        QPointF at;  // in the chips' content
    } places[] = {
        {"the first chip", first.center()},
        {"the last chip", last.center()},
        {"between two chips", QPointF((first.right() + second.left()) / 2, first.center().y())},
        {"beside the last chip", QPointF(last.right() + 5, last.center().y())},
    };
    for (const auto& place : places) {
        const int before = taps;
        d.tapAt(chips->mapTo(d.window(), place.at.toPoint()));
        EXPECT_EQ(taps, before + 1) << place.where;
    }
    const int before = taps;
    d.tap(row->findChild<platform::Label*>());
    EXPECT_EQ(taps, before + 1) << "the title";

    QAccessibleInterface* rowNode = zt::test::accessibleOf(row);
    const QString name = rowNode->text(QAccessible::Name);
    EXPECT_TRUE(name.contains("个性标签") && name.contains("摄影爱好者")) << name.toStdString();
    ASSERT_TRUE(zt::test::activate(rowNode));
    EXPECT_EQ(taps, before + 2);
    for (auto* chip : chips->findChildren<ZTLabelItemCell*>())
        EXPECT_TRUE(zt::test::actionsOf(zt::test::accessibleOf(chip)).isEmpty());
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
