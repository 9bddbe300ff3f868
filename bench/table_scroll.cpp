// Scrolling a list of 10,000 rows from top to bottom, one frame per step: our table view (rows
// reused by identifier) beside a plain QListView of the same rows. Prints the time per frame of
// each and their ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <map>

#include "platform/ui/TableView.h"

namespace {

constexpr int kRows = 10000;
constexpr int kStep = 37;  // points the content moves per frame
const QSize kScreen(375, 667);

class TextCell : public platform::TableViewCell {
public:
    explicit TextCell(const QString& id) : platform::TableViewCell(id) {
        label = new QLabel(contentView());
        label->setGeometry(15, 0, 345, 44);
    }
    QLabel* label;
};

struct Rows : platform::TableViewDataSource {
    int numberOfRows(platform::TableView*, int) override { return kRows; }
    platform::TableViewCell* cellForRow(platform::TableView* t,
                                        const platform::IndexPath& ip) override {
        auto* cell = static_cast<TextCell*>(t->dequeueReusableCell("ROW", ip));
        cell->label->setText(QStringLiteral("第 %1 行").arg(ip.row));
        return cell;
    }
};

void BM_TableViewScroll(benchmark::State& state) {
    Rows rows;
    platform::TableView table;
    table.resize(kScreen);
    table.registerCellClass<TextCell>("ROW");
    table.setDataSource(&rows);
    table.reloadData();
    table.show();
    QImage frame(kScreen, QImage::Format_ARGB32_Premultiplied);
    qreal y = 0;
    for (auto _ : state) {
        y += kStep;
        if (y > table.maxOffsetY()) y = 0;
        table.setContentOffset({0, y});
        table.render(&frame);
    }
    state.counters["widgets"] = table.createdCellCount();
}

void BM_QListViewScroll(benchmark::State& state) {
    QStringList items;
    items.reserve(kRows);
    for (int i = 0; i < kRows; ++i) items << QStringLiteral("第 %1 行").arg(i);
    QStringListModel model(items);
    QListView list;
    list.resize(kScreen);
    list.setModel(&model);
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setStyleSheet("QListView::item { height: 44px; }");
    list.show();
    QImage frame(kScreen, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list.verticalScrollBar();
    int y = 0;
    for (auto _ : state) {
        y += kStep;
        if (y > bar->maximum()) y = 0;
        bar->setValue(y);
        list.render(&frame);
    }
}

BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QListViewScroll)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per frame to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perFrame[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        }
    }
    std::map<std::string, std::pair<double, double>> perFrame;  // real, CPU
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto table = reporter.perFrame.find("BM_TableViewScroll");
    const auto list = reporter.perFrame.find("BM_QListViewScroll");
    if (table != reporter.perFrame.end() && list != reporter.perFrame.end() &&
        list->second.first > 0 && list->second.second > 0) {
        const auto [tReal, tCpu] = table->second;
        const auto [lReal, lCpu] = list->second;
        std::printf(
            "time per frame: table view %.1f us, QListView %.1f us, ratio %.2f (CPU: %.1f / %.1f "
            "us, %.2f)\n",
            tReal, lReal, tReal / lReal, tCpu, lCpu, tCpu / lCpu);
    }
    benchmark::Shutdown();
    return 0;
}
