// Lists with reused rows, the refresh header and load-more footer and the empty-list
// placeholder, driven by drags and taps as a person would.
#include <gtest/gtest.h>

#include <QHash>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "platform/foundation/Clock.h"
#include "platform/ui/lists/EmptyDataSet.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

// A finger on a widget: press, move in steps, release (through the window, as real input).
void drag(QWidget* w, QPoint from, QPoint to, bool release = true) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(w, from + (to - from) * i / steps);
    }
    if (release) QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

class TextCell : public TableViewCell {
public:
    explicit TextCell(const QString& id) : TableViewCell(id) {
        label = new QLabel(contentView());
        label->setGeometry(15, 0, 300, 44);
    }
    void prepareForReuse() override { ++reuses; }
    QLabel* label;
    int reuses = 0;
};

struct Rows : TableViewDataSource, TableViewDelegate {
    int count = 0;
    std::function<qreal(int)> height;
    QList<IndexPath> selected;
    int numberOfRows(TableView*, int) override { return count; }
    TableViewCell* cellForRow(TableView* t, const IndexPath& ip) override {
        auto* cell = static_cast<TextCell*>(t->dequeueReusableCell("ROW", ip));
        cell->label->setText(QString("row %1").arg(ip.row));
        return cell;
    }
    qreal heightForRow(TableView* t, const IndexPath& ip) override {
        return height ? height(ip.row) : TableViewDelegate::heightForRow(t, ip);
    }
    void didSelectRow(TableView*, const IndexPath& ip) override { selected << ip; }
};

struct ListFixture : ::testing::Test {
    Rows rows;
    TableView table;
    void SetUp() override {
        table.resize(375, 667);
        table.registerCellClass<TextCell>("ROW");
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    }
    QString shownText(int row) {
        auto* c = static_cast<TextCell*>(table.cellForRow({0, row}));
        return c ? c->label->text() : QString();
    }
};

}  // namespace

TEST_F(ListFixture, TenThousandRowsMakeOnlyTheWidgetsInView) {
    rows.count = 10000;
    table.reloadData();
    EXPECT_EQ(table.contentSize().height(), 440000);
    // 667 / 44 rounds up to 16 rows in view.
    EXPECT_LE(table.createdCellCount(), 17);
    for (qreal y = 0; y <= table.maxOffsetY(); y += 300) table.setContentOffset({0, y});
    table.setContentOffset({0, table.maxOffsetY()});
    EXPECT_LE(table.createdCellCount(), 18);
    EXPECT_EQ(shownText(9999), "row 9999");
    EXPECT_EQ(table.cellForRow({0, 0}), nullptr);
    int reuses = 0;
    for (auto* c : table.visibleCells()) reuses += static_cast<TextCell*>(c)->reuses;
    EXPECT_GT(reuses, 0);
    // Every row in view has its own widget, in order and without gaps.
    auto visible = table.indexPathsForVisibleRows();
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_EQ(visible.last().row, 9999);
    EXPECT_EQ(visible.size(), visible.last().row - visible.first().row + 1);
}

// With estimated heights a list of ten thousand rows measures only the rows near the view. Rows
// met on the way are measured as they come near; one measured above the view that turns out
// taller than its estimate moves the offset with it, so what is in view does not jump.
TEST_F(ListFixture, EstimatedHeightsMeasureOnlyTheRowsNearTheViewWithoutAJump) {
    rows.count = 10000;
    rows.height = [](int r) { return 60.0 + 20 * (r % 3); };  // 60, 80, 100: 80 on average
    table.setEstimatedRowHeight(44);
    table.reloadData();
    // The view and half a screen below it: 1,000 points, of rows first counted at 44, then
    // measured at 60 to 100.
    EXPECT_LE(table.measuredRowCount(), 30);
    EXPECT_LE(table.createdCellCount(), 12);
    EXPECT_EQ(table.rectForRow({0, 2}), QRectF(0, 140, 375, 100));
    EXPECT_EQ(shownText(0), "row 0");

    // Far down: the rows there are measured, the row asked for stands at the top of the view.
    table.scrollToRow({0, 5000});
    EXPECT_EQ(table.rectForRow({0, 5000}).top(), table.contentOffset().y());
    EXPECT_EQ(shownText(5000), "row 5000");
    EXPECT_LE(table.measuredRowCount(), 60);

    // Upwards, row by row: rows measured above the view keep the rows in view where they were.
    for (int step = 0; step < 30; ++step) {
        const qreal before = table.rectForRow({0, 5000}).top() - table.contentOffset().y();
        table.setContentOffset(table.contentOffset() - QPointF(0, 37));
        EXPECT_EQ(table.rectForRow({0, 5000}).top() - table.contentOffset().y(), before + 37)
            << step;
    }
    EXPECT_LE(table.measuredRowCount(), 100);
    EXPECT_LE(table.createdCellCount(), 14);
}

// A page appended measures only its own rows; a row reloaded is measured again, alone, and
// the rows after it move by what it changed.
TEST_F(ListFixture, InsertedRowsAndAReloadedRowAreTheOnlyOnesMeasured) {
    rows.count = 1000;
    QHash<int, qreal> changed;
    rows.height = [&](int r) { return changed.value(r, 50); };
    table.reloadData();
    const int loaded = table.measuredRowCount();
    EXPECT_EQ(loaded, 1000);
    table.setContentOffset({0, 49000});
    ASSERT_EQ(shownText(990), "row 990");

    rows.count = 1010;
    QList<IndexPath> added;
    for (int r = 1000; r < 1010; ++r) added.append({0, r});
    table.insertRows(added);
    EXPECT_EQ(table.measuredRowCount(), loaded + 10);
    EXPECT_EQ(table.numberOfRows(0), 1010);
    EXPECT_EQ(table.contentSize().height(), 1010 * 50);
    EXPECT_EQ(table.contentOffset().y(), 49000);
    EXPECT_EQ(shownText(990), "row 990");
    table.setContentOffset({0, table.maxOffsetY()});
    EXPECT_EQ(shownText(1009), "row 1009");

    changed[995] = 120;
    table.reloadRows({{0, 995}});
    EXPECT_EQ(table.measuredRowCount(), loaded + 11);
    EXPECT_EQ(table.rectForRow({0, 995}).height(), 120);
    EXPECT_EQ(table.rectForRow({0, 996}).top(), 996 * 50 + 70);

    // Rows that do not add up to the data source's are all asked again.
    rows.count = 5;
    table.insertRows({{0, 1010}});
    EXPECT_EQ(table.numberOfRows(0), 5);
    EXPECT_EQ(table.contentSize().height(), 250);
}

TEST_F(ListFixture, HeaderIsSetReplacedAndClearedAndRowsFollowIt) {
    rows.count = 3;
    rows.height = [](int r) { return 30.0 + 10 * r; };  // 30, 40, 50
    QSignalSpy sizes(&table, &ScrollView::contentSizeChanged);
    table.reloadData();
    EXPECT_EQ(table.contentSize().height(), 120);
    auto* header = new QWidget();
    header->resize(10, 60);
    table.setTableHeaderView(header);
    EXPECT_EQ(header->geometry(), QRect(0, 0, 375, 60));
    EXPECT_EQ(table.rectForRow({0, 1}), QRectF(0, 90, 375, 40));
    EXPECT_EQ(table.cellForRow({0, 1})->geometry().top(), 90);
    // A grown header installed again pushes the rows down.
    header->resize(375, 100);
    table.setTableHeaderView(header);
    EXPECT_EQ(table.contentSize().height(), 220);
    QPointer<QWidget> old = header;
    auto* other = new QWidget();
    other->resize(375, 0);
    table.setTableHeaderView(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(table.rectForRow({0, 0}).top(), 0);
    table.setTableHeaderView(nullptr);
    EXPECT_EQ(table.tableHeaderView(), nullptr);
    EXPECT_EQ(table.contentSize().height(), 120);
    EXPECT_GE(sizes.count(), 4);
}

TEST_F(ListFixture, ReloadFromARowAsksAgainOnlyForThoseRows) {
    rows.count = 5;
    table.reloadData();
    auto* first = table.cellForRow({0, 0});
    auto* third = table.cellForRow({0, 2});
    rows.count = 6;
    table.reloadRowsFrom({0, 2});
    EXPECT_EQ(table.cellForRow({0, 0}), first);
    EXPECT_EQ(shownText(5), "row 5");
    EXPECT_EQ(shownText(2), "row 2");
    EXPECT_EQ(table.numberOfRows(0), 6);
    Q_UNUSED(third);
}

// A row asked for again (a reload of it, of the rows from it, of the whole list) keeps its cell:
// the focus resting on a row, or kept for the screen reader's return to it, stays with that row.
TEST_F(ListFixture, AReloadedRowKeepsItsCell) {
    rows.count = 5;
    table.reloadData();
    QList<TableViewCell*> before;
    for (int r = 0; r < 5; ++r) before << table.cellForRow({0, r});
    const QList<std::pair<const char*, std::function<void()>>> reloads = {
        {"rows from the first",
         [this] {
             table.reloadRowsFrom({0, 0});
         }},
        {"one row",
         [this] {
             table.reloadRows({{0, 3}});
         }},
        {"the whole list", [this] { table.reloadData(); }},
    };
    for (const auto& [name, reload] : reloads) {
        SCOPED_TRACE(name);
        reload();
        for (int r = 0; r < 5; ++r) EXPECT_EQ(table.cellForRow({0, r}), before[r]) << r;
        EXPECT_EQ(shownText(3), "row 3");
    }
}

TEST_F(ListFixture, ATapOnARowSelectsItADragDoesNot) {
    rows.count = 20;
    table.reloadData();
    // The press lands on the row's label and reaches the table through its parents.
    QWidget* label = static_cast<TextCell*>(table.cellForRow({0, 3}))->label;
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(rows.selected.size(), 1);
    EXPECT_EQ(rows.selected[0], (IndexPath{0, 3}));
    EXPECT_TRUE(table.cellForRow({0, 3})->isSelected());
    drag(&table, {100, 400}, {100, 200});
    EXPECT_EQ(rows.selected.size(), 1);
    EXPECT_EQ(table.contentOffset().y(), 200);
    table.setAllowsSelection(false);
    QTest::mouseClick(&table, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(rows.selected.size(), 1);
}

TEST_F(ListFixture, SizedToContentItNeitherScrollsNorHidesRows) {
    rows.count = 30;
    table.setSizesToFitContent(true);
    table.reloadData();
    EXPECT_EQ(table.height(), 30 * 44);
    EXPECT_EQ(table.visibleCells().size(), 30);
    drag(&table, {100, 400}, {100, 100});
    EXPECT_EQ(table.contentOffset().y(), 0);
}

namespace {
// A header with a look of its own, as screens derive theirs.
class TextHeader : public RefreshHeader {
public:
    QLabel* label = nullptr;
    int ends = 0;
    bool delayedEnd = false;
    void prepare() override {
        resize(width(), 50);
        label = new QLabel(this);
        RefreshHeader::prepare();
    }
    void setState(State s) override {
        if (s == state()) return;
        RefreshHeader::setState(s);
        if (s == Idle) label->setText("下拉刷新");
        if (s == Pulling) label->setText("可以松开了");
        if (s == Refreshing) label->setText("努力刷新中...");
    }
    void endRefreshing() override {
        ++ends;
        if (!delayedEnd) return RefreshHeader::endRefreshing();
        after(500, this, [this] { RefreshHeader::endRefreshing(); });
    }
};
}  // namespace

TEST_F(ListFixture, PullPastTheHeaderHeightAndReleaseRefreshes) {
    rows.count = 20;
    table.reloadData();
    int actions = 0;
    auto* header = RefreshHeader::create<TextHeader>([&] { ++actions; });
    table.setRefreshHeader(header);
    EXPECT_EQ(header->height(), 50);

    // A short pull stays idle; past 50 points it is pulling; back under, idle again.
    QTest::mousePress(&table, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(&table, {100, 130});
    EXPECT_EQ(header->state(), RefreshHeader::Idle);
    EXPECT_EQ(header->geometry().bottom() + 1, 30);  // the header follows the content
    QTest::mouseMove(&table, {100, 160});
    EXPECT_EQ(header->state(), RefreshHeader::Pulling);
    EXPECT_EQ(header->label->text(), "可以松开了");
    QTest::mouseMove(&table, {100, 140});
    EXPECT_EQ(header->state(), RefreshHeader::Idle);
    QTest::mouseMove(&table, {100, 151});
    EXPECT_EQ(header->state(), RefreshHeader::Pulling);
    QTest::mouseRelease(&table, Qt::LeftButton, {}, {100, 151});

    EXPECT_EQ(header->state(), RefreshHeader::Refreshing);
    EXPECT_EQ(header->label->text(), "努力刷新中...");
    EXPECT_EQ(table.contentInset().top, 50);
    EXPECT_EQ(table.contentOffset().y(), -50);
    EXPECT_EQ(actions, 0);  // the action runs on the next turn of the event loop
    zt::test::spin(10);
    EXPECT_EQ(actions, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshHeader::Idle);
    EXPECT_EQ(table.contentInset().top, 0);
    EXPECT_EQ(table.contentOffset().y(), 0);

    // Released short of the height: no refresh.
    drag(&table, {100, 100}, {100, 140});
    zt::test::spin(10);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(table.contentOffset().y(), 0);
}

TEST_F(ListFixture, RefreshFromCodeAndAnEndTakenOverBySubclass) {
    VirtualClock clock;
    Clock::install(&clock);
    rows.count = 3;
    table.reloadData();
    int actions = 0;
    auto* header = RefreshHeader::create<TextHeader>([&] { ++actions; });
    header->delayedEnd = true;
    table.setRefreshHeader(header);
    header->beginRefreshing();
    zt::test::spin(10);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(header->isRefreshing());
    header->endRefreshing();
    clock.advance(499);
    EXPECT_EQ(header->state(), RefreshHeader::Refreshing);
    clock.advance(1);
    EXPECT_EQ(header->state(), RefreshHeader::Idle);
    EXPECT_EQ(header->label->text(), "下拉刷新");
    EXPECT_EQ(table.contentOffset().y(), 0);
    // Ended twice within the delay: the base ends once more, nothing changes.
    header->beginRefreshing();
    header->endRefreshing();
    header->endRefreshing();
    clock.advance(500);
    EXPECT_EQ(header->state(), RefreshHeader::Idle);
    EXPECT_EQ(table.contentInset().top, 0);
    Clock::install(nullptr);
}

TEST_F(ListFixture, FooterLoadsAtTheEndAndByTapWithItsTexts) {
    rows.count = 30;  // 1320 points, taller than the view
    table.reloadData();
    int loads = 0;
    auto* footer = new LoadMoreFooter([&] { ++loads; });
    table.setLoadMoreFooter(footer);
    EXPECT_EQ(table.contentInset().bottom, 44);
    EXPECT_EQ(footer->text(), "点击或上拉加载更多");

    // Scrolling short of the end does nothing; reaching the footer loads once.
    table.setContentOffset({0, 1320 - 667});
    EXPECT_EQ(footer->state(), LoadMoreFooter::Idle);
    table.setContentOffset({0, 1320 - 667 + 44});
    EXPECT_EQ(footer->state(), LoadMoreFooter::Refreshing);
    EXPECT_EQ(footer->text(), "正在加载更多的数据...");
    table.setContentOffset({0, 1320 - 667 + 20});
    table.setContentOffset({0, 1320 - 667 + 44});
    zt::test::spin(10);
    EXPECT_EQ(loads, 1);

    // More rows came: idle again, below the new rows.
    rows.count = 40;
    table.reloadData();
    footer->endRefreshing();
    EXPECT_EQ(footer->text(), "点击或上拉加载更多");
    EXPECT_EQ(footer->geometry().top(), 40 * 44 - int(table.contentOffset().y()));

    // A tap on the footer loads.
    table.setContentOffset({0, table.maxOffsetY()});
    QTest::mouseClick(&table, Qt::LeftButton, {}, footer->geometry().center());
    EXPECT_EQ(footer->state(), LoadMoreFooter::Refreshing);
    zt::test::spin(10);
    EXPECT_EQ(loads, 2);

    // All loaded: neither scrolling nor tapping loads, until reset.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->text(), "已经全部加载完毕");
    table.setContentOffset({0, 0});
    table.setContentOffset({0, table.maxOffsetY()});
    QTest::mouseClick(&table, Qt::LeftButton, {}, footer->geometry().center());
    zt::test::spin(10);
    EXPECT_EQ(loads, 2);
    footer->resetNoMoreData();
    EXPECT_EQ(footer->text(), "点击或上拉加载更多");
    QTest::mouseClick(&table, Qt::LeftButton, {}, footer->geometry().center());
    zt::test::spin(10);
    EXPECT_EQ(loads, 3);
}

TEST_F(ListFixture, AShortListLoadsMoreOnADragUpNotOnADragDown) {
    rows.count = 3;
    table.reloadData();
    int loads = 0;
    table.setLoadMoreFooter(new LoadMoreFooter([&] { ++loads; }));
    drag(&table, {100, 300}, {100, 400});
    zt::test::spin(10);
    EXPECT_EQ(loads, 0);
    drag(&table, {100, 400}, {100, 300});
    zt::test::spin(10);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(table.contentOffset().y(), 0);  // settled back
}

namespace {
struct Placeholder : EmptyDataSetSource {
    QString titleForEmptyDataSet(ScrollView*) override { return "加载数据中...."; }
};
}  // namespace

TEST_F(ListFixture, PlaceholderShowsOnlyWhileTheListIsEmpty) {
    Placeholder placeholder;
    table.setEmptyDataSetSource(&placeholder);
    table.reloadData();
    ASSERT_NE(table.emptyDataSetView(), nullptr);
    EXPECT_TRUE(table.emptyDataSetView()->isVisible());
    EXPECT_EQ(table.emptyDataSetView()->titleLabel()->text(), "加载数据中....");
    EXPECT_FALSE(table.emptyDataSetView()->detailLabel()->isVisible());
    rows.count = 1;
    table.reloadData();
    EXPECT_FALSE(table.emptyDataSetView()->isVisible());
}
