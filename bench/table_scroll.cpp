// Scrolling the Square feed from top to bottom, one frame per step. Our side: the feed's real
// rows, the topic cards as the Square screen makes, sizes and shows them (avatar, gender mark,
// name and school texts, the text, the photo grid, the time, the like and comment buttons) in our
// table view, rows reused by identifier. The yardstick: a plain QListView over a model of the same
// rows, whose delegate paints the same cards (the same texts in the same fonts, colours and
// places, the same pictures in the same rectangles), copied from those rows once shown. 1,000 rows
// over 100 topics; their pictures are served once from a loopback server and the frames measured
// draw them from memory. Beside them, 10,000 one-label rows both ways. Prints the time per frame
// of each, then the ratios last with the machine's load.
#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollBar>
#include <QSet>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <map>

#include "bench/FeedPage.h"
#include "bench/Load.h"
#include "core/Constant.h"
#include "core/model/ZTTopicList.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/TableView.h"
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

// The same for a QListView, moved by its scroll bar.
void scrollFrames(benchmark::State& state, QListView& list) {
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
    scrollFrames(state, list);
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
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->bindModel(topics.at(ip.row % topics.size()));
        return cell;
    }
    qreal heightForRow(platform::TableView*, const platform::IndexPath& ip) override {
        const auto& topic = topics.at(ip.row % topics.size());
        return ZTTopicItemView::headerHeight() + double(topic->contentHeight()) +
               double(topic->imageHeight()) + ZTTopicItemView::flooterHeight();
    }
};

// What painting one card takes, in the order the row's widgets paint: fills, pictures (clipped to
// the view's mask or rounded corners where it has them) and texts, in row coordinates.
struct Stroke {
    enum Kind { Fill, Picture, Text } kind;
    QRectF rect;
    QColor color;
    QPixmap pixmap;
    QRectF clip;
    QRegion mask;
    qreal radius = 0;
    QString text;
    QFont font;
    int flags = 0;
};
using Card = QList<Stroke>;

// Copies what a shown row paints: its background, every visible filled widget, picture, label
// and button, where it stands in the row.
Card copyCard(platform::TableViewCell* cell) {
    Card card;
    card.append({Stroke::Fill, QRectF(cell->rect()), cell->backgroundColor()});
    for (QWidget* w : cell->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(cell)) continue;
        const QPointF at = w->mapTo(cell, QPoint(0, 0));
        const QRectF box(at, QSizeF(w->size()));
        if (w->autoFillBackground())
            card.append({Stroke::Fill, box, w->palette().color(w->backgroundRole())});
        if (auto* view = qobject_cast<platform::ImageView*>(w)) {
            if (view->image().isNull()) continue;
            Stroke s{Stroke::Picture, view->imageRect().translated(at)};
            s.pixmap = view->image().pixmap();
            s.clip = box;
            s.mask = view->mask().translated(at.toPoint());
            s.radius = view->cornerRadius();
            card.append(s);
        } else if (auto* label = qobject_cast<platform::Label*>(w)) {
            Stroke s{Stroke::Text, box, label->textColor()};
            s.text = label->text();
            s.font = label->font();
            s.flags = int(label->alignment() | Qt::AlignVCenter) |
                      (label->numberOfLines() == 1 ? 0 : int(Qt::TextWordWrap));
            card.append(s);
        } else if (auto* button = qobject_cast<platform::Button*>(w)) {
            if (!button->currentImage().isNull()) {
                Stroke s{Stroke::Picture, button->imageRect().translated(at)};
                s.pixmap = button->currentImage().pixmap();
                s.clip = box;
                card.append(s);
            }
            Stroke s{Stroke::Text, button->titleRect().translated(at).adjusted(0, 0, 1, 0),
                     button->currentTitleColor()};
            s.text = button->currentTitle();
            s.font = button->font();
            s.flags = Qt::AlignCenter;
            card.append(s);
        }
    }
    return card;
}

// The feed once: its pictures fetched, every row shown once and each topic's card copied.
struct Feed {
    zt::test::LoopbackServer server;
    QByteArray png;
    std::unique_ptr<FeedRows> rows;
    platform::TableView table;
    QList<Card> cards;  // per topic
    QList<int> heights;
    QString error;

    Feed() {
        QImage picture(120, 120, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        server.server().Get("/files/image",
                            [this](const httplib::Request&, httplib::Response& res) {
                                res.set_content(png.constData(), size_t(png.size()), "image/png");
                            });
        server.start();
        rows = std::make_unique<FeedRows>(server.url(QString()));
        if (rows->topics.isEmpty()) {
            error = "the sample page does not map into the feed's model";
            return;
        }
        // As the Square screen sets its table up.
        table.resize(kScreen);
        table.setBackgroundColor(Constant::grayColor());
        table.setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        table.registerCellClass<ZTTopicItemCell>("TOPIC");
        table.setDataSource(rows.get());
        table.setDelegate(rows.get());
        table.reloadData();
        table.show();
        // One pass to fetch every picture once; the frames measured draw them from memory.
        for (qreal y = 0; y <= table.maxOffsetY(); y += 600) {
            table.setContentOffset({0, y});
            zt::test::spin();
        }
        QSet<QString> addresses;
        for (const auto& topic : rows->topics) {
            addresses.insert(topic->topicAccountItem->avatarUrl);
            for (const QString& photo : topic->imagePath) addresses.insert(photo);
        }
        if (!zt::test::waitFor([&] { return server.requestCount() >= size_t(addresses.size()); })) {
            error = "the pictures did not arrive";
            return;
        }
        zt::test::spin(100);
        for (int i = 0; i < rows->topics.size(); ++i) {
            const auto row = platform::IndexPath::forRow(i);
            table.scrollToRow(row);
            platform::TableViewCell* cell = nullptr;
            // Shown, with its pictures in place.
            const bool drawn = zt::test::waitFor([&] {
                cell = table.cellForRow(row);
                if (!cell) return false;
                for (auto* view : cell->findChildren<platform::ImageView*>())
                    if (view->isVisibleTo(cell) && view->image().isNull()) return false;
                return true;
            });
            if (!drawn) {
                error = "a row's pictures did not show";
                return;
            }
            cards.append(copyCard(cell));
            heights.append(int(std::lround(table.rectForRow(row).height())));
        }
        table.setContentOffset({0, 0});
    }
};
Feed* feed = nullptr;  // made in main, before the runs

void BM_FeedRowScroll(benchmark::State& state) {
    if (!feed->error.isEmpty()) return state.SkipWithError(qPrintable(feed->error));
    const size_t fetchesBefore = feed->server.requestCount();
    scrollFrames(state, feed->table);
    state.counters["fetches"] = double(feed->server.requestCount() - fetchesBefore);
}

// The feed's rows as a model: row r shows topic r % 100.
class CardModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : FeedRows::kRows;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::UserRole) return index.row() % int(feed->cards.size());
        return {};
    }
};

// Paints a row's copied card; a row is as high as the feed's.
class CardDelegate : public QStyledItemDelegate {
public:
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const Card& card = feed->cards.at(index.data(Qt::UserRole).toInt());
        p->save();
        p->translate(option.rect.topLeft());
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->setRenderHint(QPainter::TextAntialiasing);
        for (const Stroke& s : card) {
            switch (s.kind) {
                case Stroke::Fill:
                    if (s.color.alpha() > 0) p->fillRect(s.rect, s.color);
                    break;
                case Stroke::Picture: {
                    p->save();
                    if (!s.mask.isEmpty()) {
                        p->setClipRegion(s.mask);
                    } else if (s.radius > 0) {
                        QPainterPath rounded;
                        rounded.addRoundedRect(s.clip, s.radius, s.radius);
                        p->setClipPath(rounded);
                    } else {
                        p->setClipRect(s.clip);
                    }
                    p->drawPixmap(s.rect, s.pixmap, QRectF(QPointF(0, 0), s.pixmap.size()));
                    p->restore();
                    break;
                }
                case Stroke::Text:
                    if (s.text.isEmpty()) break;
                    p->setPen(s.color);
                    p->setFont(s.font);
                    p->drawText(s.rect, s.flags, s.text);
                    break;
            }
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {kScreen.width(), feed->heights.at(index.data(Qt::UserRole).toInt())};
    }
};

void BM_QListViewCardScroll(benchmark::State& state) {
    if (!feed->error.isEmpty()) return state.SkipWithError(qPrintable(feed->error));
    CardModel model;
    CardDelegate delegate;
    QListView list;
    list.resize(kScreen);
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setModel(&model);
    list.setItemDelegate(&delegate);
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, Constant::grayColor());
    list.setPalette(palette);
    list.show();
    scrollFrames(state, list);
}

BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QListViewScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedRowScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QListViewCardScroll)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per frame to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                perFrame[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        }
    }
    // "<what>: ours a us, QListView b us, ratio a/b (CPU: ...)" when both ran.
    void printRatio(const char* what, const std::string& ours, const std::string& yardstick) {
        const auto a = perFrame.find(ours);
        const auto b = perFrame.find(yardstick);
        if (a == perFrame.end() || b == perFrame.end() || b->second.first <= 0 ||
            b->second.second <= 0)
            return;
        const auto [aReal, aCpu] = a->second;
        const auto [bReal, bCpu] = b->second;
        std::printf(
            "time per frame, %s: table view %.1f us, QListView %.1f us, ratio %.2f (CPU: %.1f / "
            "%.1f us, %.2f); load %s\n",
            what, aReal, bReal, aReal / bReal, aCpu, bCpu, aCpu / bCpu,
            qPrintable(zt::bench::loadAverage()));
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
    auto shared = std::make_unique<Feed>();
    feed = shared.get();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("one-label rows", "BM_TableViewScroll", "BM_QListViewScroll");
    reporter.printRatio("the feed's topic cards", "BM_FeedRowScroll", "BM_QListViewCardScroll");
    benchmark::Shutdown();
    feed = nullptr;
    return 0;
}
