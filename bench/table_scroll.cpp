// Scrolling a list of 10,000 rows from top to bottom, one frame per step: our table view (rows
// reused by identifier) beside a plain QListView of the same rows. Prints the time per frame of
// each and their ratio. Beside them, the Square feed's own rows (avatar, name and school labels,
// a multi-line text, a photo grid, the like and comment buttons) over 1,000 topics, their
// pictures served once from a loopback server and then drawn from the image cache's memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QStringListModel>
#include <QTemporaryDir>
#include <map>

#include "bench/FeedPage.h"
#include "core/model/ZTTopicList.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/TableView.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnv.h"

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

// One frame per iteration: the content moves kStep points (back to the top at the end) and the
// table is drawn.
void scrollFrames(benchmark::State& state, platform::TableView& table) {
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

void BM_TableViewScroll(benchmark::State& state) {
    Rows rows;
    platform::TableView table;
    table.resize(kScreen);
    table.registerCellClass<TextCell>("ROW");
    table.setDataSource(&rows);
    table.reloadData();
    table.show();
    scrollFrames(state, table);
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

// The feed's rows, as the Square screen makes and sizes them.
struct FeedRows : platform::TableViewDataSource, platform::TableViewDelegate {
    static constexpr int kRows = 1000;
    static constexpr int kPictures = 40;
    QList<std::shared_ptr<ZTTopicItem>> topics;

    explicit FeedRows(const QString& imageBase) {
        auto page = platform::fromJson<ZTTopicList>(zt::bench::feedPage(100, imageBase, kPictures));
        if (page && page->topicItems) topics = *page->topicItems;
    }
    int numberOfRows(platform::TableView*, int) override { return topics.isEmpty() ? 0 : kRows; }
    platform::TableViewCell* cellForRow(platform::TableView* t,
                                        const platform::IndexPath& ip) override {
        auto* cell = static_cast<ZTTopicItemCell*>(t->dequeueReusableCell("TOPIC", ip));
        cell->bindModel(topics.at(ip.row % topics.size()));
        return cell;
    }
    qreal heightForRow(platform::TableView*, const platform::IndexPath& ip) override {
        const auto& topic = topics.at(ip.row % topics.size());
        return ZTTopicItemView::headerHeight() + double(topic->contentHeight()) +
               double(topic->imageHeight()) + ZTTopicItemView::flooterHeight();
    }
};

void BM_FeedRowScroll(benchmark::State& state) {
    QImage picture(120, 120, QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    zt::test::LoopbackServer server;
    server.server().Get("/files/image", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png.constData(), size_t(png.size()), "image/png");
    });
    server.start();

    FeedRows rows(server.url(QString()));
    if (rows.topics.isEmpty()) {
        state.SkipWithError("the sample page does not map into the feed's model");
        return;
    }
    platform::TableView table;
    table.resize(kScreen);
    table.registerCellClass<ZTTopicItemCell>("TOPIC");
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.reloadData();
    table.show();
    // One pass to fetch every picture once; the frames measured draw them from memory.
    for (qreal y = 0; y <= table.maxOffsetY(); y += 600) {
        table.setContentOffset({0, y});
        zt::test::spin();
    }
    QSet<QString> addresses;
    for (const auto& topic : rows.topics) {
        addresses.insert(topic->topicAccountItem->avatarUrl);
        for (const QString& photo : topic->imagePath) addresses.insert(photo);
    }
    if (!zt::test::waitFor([&] { return server.requestCount() >= size_t(addresses.size()); })) {
        state.SkipWithError("the pictures did not arrive");
        return;
    }
    zt::test::spin(100);

    scrollFrames(state, table);
    state.counters["fetches"] = double(server.requestCount());
}

BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedRowScroll)->Unit(benchmark::kMicrosecond);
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
    QTemporaryDir home;  // the image cache's disk folder
    zt::test::useHome(home.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto feed = reporter.perFrame.find("BM_FeedRowScroll");
    if (feed != reporter.perFrame.end())
        std::printf("time per frame: feed rows %.1f us (CPU %.1f us)\n", feed->second.first,
                    feed->second.second);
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
