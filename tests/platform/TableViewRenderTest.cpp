// PNG renders of the lists for a person to look at (under <build>/screens).
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "platform/ui/controls/Font.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "tests/support/Driver.h"

using namespace platform;

namespace {

// The label spans the full 55-point row set with setRowHeight at 690.
class TitleCell : public TableViewCell {
public:
    explicit TitleCell(const QString& id) : TableViewCell(id) {
        label = new QLabel(contentView());
        label->setFont(systemFont(15));
        label->setGeometry(15, 0, 340, 55);
    }
    QLabel* label;
};

struct News : TableViewDataSource {
    int count = 12;
    int numberOfRows(TableView*, int) override { return count; }
    TableViewCell* cellForRow(TableView* t, const IndexPath& ip) override {
        // The cast holds because "NEWS" is registered with TitleCell at 691.
        auto* cell = static_cast<TitleCell*>(t->dequeueReusableCell("NEWS", ip));
        cell->label->setText(
            QStringLiteral("校园新闻第 %1 条：图书馆开放时间调整").arg(ip.row + 1));
        return cell;
    }
};

// A header look of the kind the screens derive: a centred text.
class TextHeader : public RefreshHeader {
public:
    QLabel* label = nullptr;
    void prepare() override {
        resize(width(), 50);
        label = new QLabel(QStringLiteral("下拉刷新"), this);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet("color: rgb(179,179,179)");
        RefreshHeader::prepare();
    }
    void resizeEvent(QResizeEvent*) override { label->setGeometry(rect()); }
    void setState(State s) override {
        // Ignores a repeated state, so the base and the label change only on a real transition.
        if (s == state()) return;
        RefreshHeader::setState(s);
        label->setText(s == Pulling      ? QStringLiteral("可以松开了")
                       : s == Refreshing ? QStringLiteral("努力刷新中...")
                                         : QStringLiteral("下拉刷新"));
    }
};

}  // namespace

TEST(TableViewRender, ListWithThePulledHeaderAndTheFooterInEachState) {
    zt::test::Driver driver;
    News news;
    TableView table;
    table.resize(375, 667);
    table.setBackgroundColor(QColor(237, 237, 237));
    table.setRowHeight(55);
    table.registerCellClass<TitleCell>("NEWS");
    table.setDataSource(&news);
    table.setRefreshHeader(RefreshHeader::create<TextHeader>([] {}));
    auto* footer = new LoadMoreFooter([] {});
    table.setLoadMoreFooter(footer);
    table.reloadData();
    table.show();
    // Press at 100 and move to 170 in 10-point steps: a 70-point pull, past the header's 50-point
    // height, so the header is expected to be Pulling.
    QTest::mousePress(&table, Qt::LeftButton, {}, {100, 100});
    for (int y = 110; y <= 170; y += 10) QTest::mouseMove(&table, {100, y});
    EXPECT_EQ(table.refreshHeader()->state(), RefreshHeader::Pulling);
    const QString pulled = driver.render(&table, "ui2_list_header_pulled");
    QTest::mouseRelease(&table, Qt::LeftButton, {}, {100, 170});
    // The release starts the refresh for this render. endRefreshing then returns the header to
    // idle before the footer renders.
    driver.render(&table, "ui2_list_header_refreshing");
    table.refreshHeader()->endRefreshing();
    EXPECT_TRUE(QFileInfo(pulled).size() > 0);

    // Scrolls to the bottom so the footer is in view. endRefreshing first resets it, so the first
    // footer render shows the idle state.
    table.setContentOffset({0, table.maxOffsetY()});
    footer->endRefreshing();
    driver.render(&table, "ui2_list_footer_idle");
    footer->beginRefreshing();
    driver.render(&table, "ui2_list_footer_loading");
    footer->endRefreshingWithNoMoreData();
    driver.render(&table, "ui2_list_footer_no_more_data");
}
