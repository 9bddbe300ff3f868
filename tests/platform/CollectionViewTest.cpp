// Grids: the flow layout's placement, and inserts, deletes and taps.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/lists/CollectionView.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {
// Test double that serves as both data source and delegate. Each cell is dequeued under the "ITEM"
// identifier that every test registers, and is named after its item's string, so a cell can be
// matched to its item through objectName. taps records the index of every selected item, in order.
struct Grid : CollectionViewDataSource, CollectionViewDelegate {
    QStringList items;
    QList<int> taps;
    int numberOfItems(CollectionView*, int) override { return int(items.size()); }
    CollectionViewCell* cellForItem(CollectionView* c, const IndexPath& ip) override {
        auto* cell = c->dequeueReusableCell("ITEM", ip);
        cell->setObjectName(items[ip.item()]);
        return cell;
    }
    void didSelectItem(CollectionView*, const IndexPath& ip) override { taps << ip.item(); }
};

// One flow-layout case: the view width, the item width and spacing, the item count, and the
// expected left edge and top of each item in index order.
struct FlowCase {
    const char* name;
    qreal width, itemW, spacing;
    int count;
    QList<qreal> xs;  // left edges of the items, line by line
    QList<qreal> ys;
};
}  // namespace

// Each case passed to INSTANTIATE_TEST_SUITE_P runs this test once, named after FlowCase::name by
// the lambda given there.
class FlowLayoutTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayoutTest, PlacesItemsAsThePlatformFlowLayout) {
    const FlowCase& c = GetParam();
    Grid grid;
    for (int i = 0; i < c.count; ++i) grid.items << QString::number(i);
    CollectionView view;
    view.resize(int(c.width), 600);
    view.registerCellClass<CollectionViewCell>("ITEM");
    view.setDataSource(&grid);
    // Items are 40 high, and the 10 appears as the gap between lines: a second line starts at y =
    // 40 + 10 = 50.
    view.setFlowLayout({QSizeF(c.itemW, 40), c.spacing, 10, {}});
    view.reloadData();
    // Asserted first so that the loop below never indexes past the end of xs or ys.
    ASSERT_EQ(view.numberOfItems(0), c.count);
    for (int i = 0; i < c.count; ++i) {
        EXPECT_NEAR(view.frameForItem({0, i}).x(), c.xs[i], 0.01) << c.name << " item " << i;
        EXPECT_NEAR(view.frameForItem({0, i}).y(), c.ys[i], 0.01) << c.name << " item " << i;
    }
}

// Worked example for "wrap": three 90-wide items and two 10 gaps take 290 of 300. The spare 10 is
// split over the two gaps, giving x = 0, 105 and 210. The lone fourth item is centred at (300 −
// 90) / 2 = 105. For "quarters", the fifth item is centred at (375 − 93.75) / 2 = 140.625.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowLayoutTest,
    ::testing::Values(
        // Quarter-width items without spacing: four a line, exactly.
        FlowCase{
            "quarters", 375, 93.75, 0, 5, {0, 93.75, 187.5, 281.25, 140.625}, {0, 0, 0, 0, 50}},
        // One item alone in its line is centred.
        FlowCase{"single", 300, 50, 10, 1, {125}, {0}},
        // Two items spread to the edges; the spare room goes between them.
        FlowCase{"spread", 300, 100, 10, 2, {0, 200}, {0, 0}},
        // Three fit (3 x 90 + 2 x 10 = 290), the fourth wraps and is centred.
        FlowCase{"wrap", 300, 90, 10, 4, {0, 105, 210, 105}, {0, 0, 0, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollectionView, InsertAndDeleteKeepTheOtherItemsAndTapsReportTheItem) {
    Grid grid;
    grid.items = {"a", "b", "c"};
    CollectionView view;
    view.resize(300, 400);
    view.registerCellClass<CollectionViewCell>("ITEM");
    view.setDataSource(&grid);
    view.setDelegate(&grid);
    // With 90-wide items and a spacing of 10 in a width of 300, three items fit on a line (3 × 90
    // + 2 × 10 = 290).
    view.setFlowLayout({QSizeF(90, 90), 10, 10, {}});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.reloadData();
    // Kept so the test can check that inserting and deleting move this same cell object rather
    // than building a new one for "b".
    auto* b = view.cellForItem({0, 1});
    // The data source is changed before insertItems, so the view finds the new count and items
    // when it asks.
    grid.items.insert(1, "x");
    grid.items.insert(2, "y");
    view.insertItems({{0, 1}, {0, 2}});
    // Inserting at 1 and 2 pushes "b" from index 1 to index 3.
    EXPECT_EQ(view.cellForItem({0, 3}), b);
    EXPECT_EQ(view.cellForItem({0, 1})->objectName(), "x");
    // With three items to a line, item 3 opens the second line at y = 90 + 10 = 100.
    EXPECT_EQ(view.frameForItem({0, 3}).topLeft(), QPointF(0, 100));  // first of two in line 2
    // Removing "a" shifts "b" back to index 2 and leaves four items.
    grid.items.removeAt(0);
    view.deleteItems({{0, 0}});
    EXPECT_EQ(view.cellForItem({0, 2}), b);
    EXPECT_EQ(view.numberOfItems(0), 4);
    // The click lands on the centre of item 2's frame after the deletion. The delegate must
    // therefore report the index as it stands after the deletion.
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.frameForItem({0, 2}).center().toPoint());
    EXPECT_EQ(grid.taps, QList<int>{2});
}

namespace {
// Chips of their own widths, 35 high, as the label rows use them.
struct Chips : Grid {
    // Per-item widths. sizeForItem replaces the layout's fixed item size, so each chip keeps its
    // own width at a height of 35.
    QList<qreal> widths;
    QSizeF sizeForItem(CollectionView*, const IndexPath& ip) override {
        return {widths[ip.item()], 35};
    }
};
}  // namespace

TEST(CollectionView, LeftAlignedLinesStartAtTheLeftEdgeTenPointsApart) {
    struct Case {
        const char* name;
        QList<qreal> widths;
        QList<QPointF> origins;
        qreal contentHeight;
    };
    // Traces at a width of 200. Two 70-wide chips need 70 + 10 + 70 = 150, so the second sits at x
    // = 80. For "exactly full", 95 + 10 + 95 = 200 still fits, and the 40-wide chip wraps to y =
    // 35 + 10 = 45. A 250-wide chip gets a line of its own, so the height is 3 × 35 + 2 × 10 =
    // 125.
    const Case cases[] = {
        {"one chip stays left", {70}, {{0, 0}}, 35},
        {"two on a line", {70, 70}, {{0, 0}, {80, 0}}, 35},
        {"the third wraps", {70, 70, 70}, {{0, 0}, {80, 0}, {0, 45}}, 80},
        {"exactly full", {95, 95, 40}, {{0, 0}, {105, 0}, {0, 45}}, 80},
        {"wider than the view: alone", {50, 250, 30}, {{0, 0}, {0, 45}, {0, 90}}, 125},
        {"none", {}, {}, 0},
    };
    for (const Case& c : cases) {
        Chips chips;
        chips.widths = c.widths;
        for (int i = 0; i < c.widths.size(); ++i) chips.items << QString::number(i);
        CollectionView view;
        view.resize(200, 400);
        view.registerCellClass<CollectionViewCell>("ITEM");
        view.setDataSource(&chips);
        view.setDelegate(&chips);
        QList<qreal> reported;
        // Collects every height that contentSizeChanged reports. The last one is checked only when
        // the expected height is above 0, so last() is never called on a list that may be empty.
        QObject::connect(&view, &ScrollView::contentSizeChanged,
                         [&](QSizeF s) { reported << s.height(); });
        view.setFlowLayout(LeftAlignedFlowLayout());
        view.reloadData();
        for (int i = 0; i < c.origins.size(); ++i)
            EXPECT_EQ(view.frameForItem({0, i}).topLeft(), c.origins[i]) << c.name << " " << i;
        EXPECT_EQ(view.contentSize().height(), c.contentHeight) << c.name;
        if (c.contentHeight > 0) EXPECT_EQ(reported.last(), c.contentHeight) << c.name;
    }
}
