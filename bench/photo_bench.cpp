// What a student waits for with photos, frame by frame at 60 frames a second:
// - the Square feed scrolled from top to bottom through 1,000 topics (4,500 photos, phone
//   pictures of 750 x 1334), a fling of kFeedStep points a frame;
// - the photo viewer opened on a topic of nine 4000 x 3000 photos and closed again, 20 times
//   (each time on the next photo, with a swipe to its neighbour);
// - the same viewer with every photo zoomed in turn (to the maximum, as a double tap does),
//   dragged across, zoomed back and swiped to the next, three times over the nine, then closed;
// - the album picker's grid filling with 24 camera photos (4000 x 3000);
// - a topic of nine photos posted to cost more than they show (hundreds of megapixels in a few
//   kilobytes, progressive JPEGs held whole, PNGs inflating to gigabytes), its card opened; the
//   same with the costliest pictures still shown (at the ceilings of the picture reader); and, one
//   by one in this process, each such picture's CPU time to be measured and decoded for a cell.
// Per scenario: the main thread's CPU time per frame (everything it did between two frames:
// drawing and the pictures it took in), its longest pause (how late a 1 ms timer came back),
// and the process's memory (resident set) before, at its peak and once settled. The pictures
// come from a loopback server as JPEG; the image cache's folders live in a temporary home.
// Each scenario runs in a process of its own. PHOTO_BENCH_TOPICS shortens the feed for a quick
// look. Figures and goals are printed last, with the machine's load beside them.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "bench/FeedPage.h"
#include "bench/Load.h"
#include "bench/Measure.h"
#include "core/model/ZTTopicItem.h"
#include "core/model/ZTTopicList.h"
#include "platform/foundation/Memory.h"
#include "platform/image/ImageCache.h"
#include "platform/image/PictureReader.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "platform/ui/lists/ZoomedPicture.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "platform/ui/screens/ViewController.h"
#include "platform/ui/screens/Window.h"
#include "square/QVPhotoBrowserView.h"
#include "square/ZTImageBrower.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestEnv.h"

namespace {

constexpr int kFrameMs = 16;
constexpr int kFeedTopics = 1000;
constexpr int kFeedStep = 150;  // points a frame: a fling
constexpr int kViewerOpenings = 20;
constexpr int kViewerPhotos = 9;
constexpr int kZoomRounds = 3;
constexpr int kZoomHoldFrames = 30;  // after a zoom, a drag, an unzoom
constexpr int kZoomDragFrames = 40;
const QPointF kZoomDragStep(8, 4);  // points a frame
constexpr int kAlbumPhotos = 24;
const QSize kPhonePhoto(750, 1334);
const QSize kCameraPhoto(4000, 3000);

// A picture with a photo's detail (gradients under a fine pattern), so JPEG has work to do.
QByteArray jpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] =
                qRgb(x * 255 / size.width(), y * 255 / size.height(), 96 + ((x * 7 ^ y * 13) & 63));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

struct Figures {
    std::vector<double> frameCpuMs;
    double longestPauseMs = 0;
    double beforeMb = 0;
    double peakMb = 0;
    double settledMb = 0;
    // From each zoom's start to the sharper picture shown (the zoom scenario).
    std::vector<double> sharpMs;
    // The most CPU time one thread took (the scenarios of nine pictures).
    double busiestThreadMs = 0;
    int frames() const { return int(frameCpuMs.size()); }
    static double percentile(const std::vector<double>& values, double p) {
        if (values.empty()) return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
    }
    double percentile(double p) const { return percentile(frameCpuMs, p); }
};

// Runs the event loop, calling `frame` every kFrameMs until it answers false (or `timeoutMs`
// passes). A 1 ms timer measures how long the main thread stays away from its loop.
void runFrames(Figures& f, const std::function<bool()>& frame, int timeoutMs = 120'000) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 lastProbe = clock.nsecsElapsed();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        f.longestPauseMs = std::max(f.longestPauseMs, double(now - lastProbe) / 1e6);
        lastProbe = now;
    });
    double lastCpu = zt::bench::threadCpuMs();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kFrameMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double cpu = zt::bench::threadCpuMs();
        f.frameCpuMs.push_back(cpu - lastCpu);
        lastCpu = cpu;
        f.peakMb = std::max(f.peakMb, zt::bench::residentMb());
        const bool more = frame();
        // The frame's own work counts as a pause too (the probe may not come back after it).
        const qint64 now = clock.nsecsElapsed();
        f.longestPauseMs = std::max(f.longestPauseMs, double(now - lastProbe) / 1e6);
        lastProbe = now;
        if (!more || clock.elapsed() > timeoutMs) loop.quit();
    });
    probe.start();
    ticker.start();
    loop.exec();
}

// The pictures a scenario serves are the benchmark's own: what making them left free is given
// back before the first figure, so that the application's figures do not draw on it.
void giveBackFixtureMemory() {
    malloc_trim(0);
}

// Lets the loop run for ms (pictures still on their way arrive) and reads the memory.
double settle(int ms) {
    zt::test::waitFor([] { return platform::ImageCache::shared().loadingCount() == 0; }, 60'000);
    zt::test::spin(ms);
    return zt::bench::residentMb();
}

// Serves every address under /files/image with the same JPEG (the cache still keeps each
// address apart).
struct PictureServer {
    zt::test::LoopbackServer server;
    std::string bytes;
    explicit PictureServer(const QByteArray& picture) : bytes(picture.toStdString()) {
        server.server().Get("/files/image", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(bytes, "image/jpeg");
        });
        server.start();
    }
    QString base() const { return server.url(QString()); }
};

// The feed's rows as the Square screen makes and sizes them, one topic per row.
struct FeedRows : platform::TableViewDataSource, platform::TableViewDelegate {
    QList<std::shared_ptr<ZTTopicItem>> topics;
    FeedRows(int count, const QString& base) {
        auto page = platform::fromJson<ZTTopicList>(zt::bench::feedPage(count, base, count * 10));
        if (page && page->topicItems) topics = *page->topicItems;
    }
    int numberOfRows(platform::TableView*, int) override { return int(topics.size()); }
    platform::TableViewCell* cellForRow(platform::TableView* t,
                                        const platform::IndexPath& ip) override {
        auto* cell = static_cast<ZTTopicItemCell*>(t->dequeueReusableCell("TOPIC", ip));
        cell->bindModel(topics.at(ip.row));
        return cell;
    }
    qreal heightForRow(platform::TableView*, const platform::IndexPath& ip) override {
        const auto& topic = topics.at(ip.row);
        return ZTTopicItemView::headerHeight() + double(topic->contentHeight()) +
               double(topic->imageHeight()) + ZTTopicItemView::flooterHeight();
    }
};

Figures feedScroll(int topics) {
    PictureServer pictures(jpeg(kPhonePhoto));
    giveBackFixtureMemory();
    FeedRows rows(topics, pictures.base());
    Figures f;
    f.beforeMb = settle(200);
    platform::Window window;
    auto* root = new platform::ViewController();
    window.setRootViewController(root);
    auto* table = new platform::TableView(root->view());
    table->setGeometry(QRect(QPoint(), window.size()));
    table->registerCellClass<ZTTopicItemCell>("TOPIC");
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    window.makeKeyAndVisible();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    qreal y = 0;
    runFrames(f, [&] {
        table->setContentOffset({0, y});
        window.render(&frame);
        y += kFeedStep;
        return y <= table->maxOffsetY() + kFeedStep;
    });
    f.settledMb = settle(1000);
    return f;
}

// The card of a topic with nine camera photos on screen, served on loopback, and the frame it is
// rendered into: what the viewer scenarios open their viewer over.
QStringList ninePhotosOf(const PictureServer& pictures) {
    giveBackFixtureMemory();
    QStringList photos;
    for (int i = 0; i < kViewerPhotos; ++i)
        photos << QStringLiteral("%1/files/image?id=%2").arg(pictures.base()).arg(i + 1);
    return photos;
}

struct NinePhotoCard {
    PictureServer pictures{jpeg(kCameraPhoto)};
    QStringList photos = ninePhotosOf(pictures);
    platform::Window window;
    platform::ViewController* root = new platform::ViewController();
    QImage frame;

    NinePhotoCard() {
        auto topic = std::make_shared<ZTTopicItem>();
        topic->content = QStringLiteral("九张照片");
        topic->imagePath = photos;
        window.setRootViewController(root);
        auto* card = new ZTTopicItemView(root->view());
        card->setGeometry(0, 0, 375, 667);
        card->bindModelWithTopicItem(topic);
        window.makeKeyAndVisible();
        frame = QImage(window.size(), QImage::Format_ARGB32_Premultiplied);
    }
};

// The card of a topic with nine photos on screen (its thumbnails loaded), then the viewer
// opened on photo i, swiped to its neighbour once that is shown, and closed.
Figures viewerOpenClose() {
    NinePhotoCard fixture;
    const QStringList& photos = fixture.photos;
    platform::Window& window = fixture.window;
    platform::ViewController* root = fixture.root;
    QImage& frame = fixture.frame;
    Figures f;
    f.beforeMb = settle(500);

    for (int opening = 0; opening < kViewerOpenings; ++opening) {
        const int first = opening % kViewerPhotos;
        const int second = (first + 1) % kViewerPhotos;
        auto* viewer = new ZTImageBrower(photos, platform::IndexPath::forItem(first));
        root->presentViewController(viewer, false);
        int shown = first;
        bool closed = false;
        runFrames(f, [&] {
            window.render(&frame);
            if (closed) return false;
            QVPhotoBrowserView* page = viewer->pages().value(shown);
            if (!page || !page->hasLoadedImage()) return true;
            if (shown == first && first != second) {
                shown = second;
                viewer->mainScrollView()->setContentOffset({375.0 * second, 0});
                emit viewer->mainScrollView()->didEndDecelerating();
                return true;
            }
            viewer->dismissViewController(false);
            closed = true;
            return true;
        });
        zt::test::spin(50);
    }
    f.settledMb = settle(1000);
    return f;
}

// The card of a topic with nine photos on screen, then the viewer opened on the first photo; each
// photo in turn is zoomed to its maximum (animated, as a double tap does), dragged across,
// zoomed back and swiped to the next, kZoomRounds times over the nine; then the viewer closes.
Figures viewerZoom() {
    NinePhotoCard fixture;
    const QStringList& photos = fixture.photos;
    platform::Window& window = fixture.window;
    platform::ViewController* root = fixture.root;
    QImage& frame = fixture.frame;
    Figures f;
    f.beforeMb = settle(500);

    auto* viewer = new ZTImageBrower(photos, platform::IndexPath::forItem(0));
    root->presentViewController(viewer, false);
    enum class Step { Load, Zoomed, Dragged, Unzoomed };
    Step step = Step::Load;
    int shown = 0, done = 0, wait = 0, dragged = 0;
    QElapsedTimer sinceZoom;
    runFrames(f, [&] {
        window.render(&frame);
        QVPhotoBrowserView* page = viewer->pages().value(shown);
        if (sinceZoom.isValid() && page && !page->zoomedPicture()->shownRegion().isEmpty()) {
            f.sharpMs.push_back(double(sinceZoom.nsecsElapsed()) / 1e6);
            sinceZoom.invalidate();
        }
        if (wait > 0) {
            --wait;
            return true;
        }
        platform::ZoomScrollView* zoom = page ? page->scrollview() : nullptr;
        switch (step) {
            case Step::Load:
                if (!page || !page->hasLoadedImage()) return true;
                zoom->setZoomScale(zoom->maximumZoomScale(), true);
                sinceZoom.start();
                step = Step::Zoomed;
                wait = kZoomHoldFrames;
                return true;
            case Step::Zoomed:
                // One step of the drag a frame.
                zoom->setContentOffset(zoom->contentOffset() + kZoomDragStep);
                if (++dragged < kZoomDragFrames) return true;
                dragged = 0;
                step = Step::Dragged;
                wait = kZoomHoldFrames;
                return true;
            case Step::Dragged:
                zoom->setZoomScale(1.0, true);
                sinceZoom.invalidate();
                step = Step::Unzoomed;
                wait = kZoomHoldFrames;
                return true;
            case Step::Unzoomed:
                if (++done == kZoomRounds * kViewerPhotos) {
                    viewer->dismissViewController(false);
                    return false;
                }
                shown = (shown + 1) % kViewerPhotos;
                viewer->mainScrollView()->setContentOffset({375.0 * shown, 0});
                emit viewer->mainScrollView()->didEndDecelerating();
                step = Step::Load;
                return true;
        }
        return true;
    });
    f.settledMb = settle(1000);
    return f;
}

Figures albumGrid() {
    QTemporaryDir album;
    const QByteArray picture = jpeg(kCameraPhoto);
    giveBackFixtureMemory();
    for (int i = 0; i < kAlbumPhotos; ++i) {
        QFile file(
            QDir(album.path()).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QChar('0'))));
        file.open(QIODevice::WriteOnly);
        file.write(picture);
    }
    platform::Window window;
    auto* root = new platform::ViewController();
    window.setRootViewController(root);
    // A screen with Chinese text drawn before (plain and bold, as the navigation bars have it),
    // as in the application: the fonts' first loading is not the grid's.
    (new QLabel(QStringLiteral("广场"), root->view()))->show();
    auto* title = new QLabel(QStringLiteral("所有照片"), root->view());
    title->setFont(platform::boldSystemFont(17));
    title->move(0, 40);
    title->show();
    window.makeKeyAndVisible();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&frame);
    Figures f;
    f.beforeMb = settle(200);
    platform::AssetPickerController* picker = nullptr;
    runFrames(f, [&] {
        if (!picker) {
            picker = new platform::AssetPickerController();
            picker->setFolder(album.path());
            root->presentViewController(picker, false);
        }
        window.render(&frame);
        // Done once every photo cell in sight shows its thumbnail.
        const auto views = picker->gridView()->findChildren<platform::ImageView*>();
        int waiting = 0, shown = 0;
        for (platform::ImageView* v : views) {
            if (!v->isVisibleTo(picker->gridView())) continue;
            (v->image().isNull() ? waiting : shown) += 1;
        }
        return waiting > 0 || shown == 0;
    });
    f.settledMb = settle(200);
    picker->dismissViewController(false);
    zt::test::spin(50);
    return f;
}

// Nine pictures posted to cost more to decode than they show, all refused from their header.
QList<std::pair<const char*, QByteArray>> hostilePhotos() {
    return {
        {"progressive JPEG 16384 x 16384", zt::test::jpegClaiming({16384, 16384}, true)},
        {"baseline JPEG 16384 x 16384", zt::test::jpegClaiming({16384, 16384}, false)},
        {"progressive JPEG 6000 x 6000", zt::test::jpegClaiming({6000, 6000}, true)},
        {"progressive JPEG of 65 scans", zt::test::progressiveJpegWithScans(65)},
        {"1-bit PNG 16384 x 16384 of zeros", zt::test::blackBitmapPng(16384, 16384)},
        {"1-bit PNG 20000 x 20000 of zeros", zt::test::blackBitmapPng(20000, 20000)},
        {"RGB PNG 5790 x 5790 of zeros", zt::test::blackPng(5790, 5790, false)},
        {"1 x 1 PNG inflating to 1 GB", zt::test::pngWithDataPastThePicture(1'000'000'000)},
        {"1 x 1 PNG of 200 texts of 8 MB", zt::test::pngWithCompressedTexts(200, 8'000'000)},
    };
}

// Nine of one picture whose decoding asks far more work than it shows.
QList<std::pair<const char*, QByteArray>> nineOf(const char* what, const QByteArray& bytes) {
    return QList<std::pair<const char*, QByteArray>>(9, {what, bytes});
}
QByteArray lzwGif() {
    return zt::test::gifRunningPastItsFrame(100, 100, 1'000'000);
}
QByteArray overflowingPng() {
    return zt::test::pngClaiming(0xffffffffu, 0xffffffffu, 1'000'000'000);
}

// The costliest pictures still shown: at the coefficient budget, the pixel ceiling and the budget
// of a picture decoded whole; each three times (at addresses of their own) in a topic of nine.
QList<std::pair<const char*, QByteArray>> costliestShown() {
    const QList<std::pair<const char*, QByteArray>> three = {
        {"progressive JPEG 4600 x 4600", zt::test::streamedPhoto({4600, 4600}, true)},
        {"RGB PNG 4096 x 4096 of zeros", zt::test::blackPng(4096, 4096, false)},
        {"baseline JPEG 12032 x 9024", zt::test::streamedPhoto({12032, 9024}, false)},
    };
    return three + three + three;
}

// Serves the nine at /files/image?id=0 to 8.
struct NinePictureServer {
    zt::test::LoopbackServer server;
    QList<std::string> pictures;
    explicit NinePictureServer(const QList<std::pair<const char*, QByteArray>>& nine) {
        for (const auto& [what, bytes] : nine) pictures << bytes.toStdString();
        // Served from where they are kept, a piece at a time: the server's copies would count
        // as the application's memory.
        server.server().Get(
            "/files/image", [this](const httplib::Request& q, httplib::Response& r) {
                const std::string* picture = &pictures[std::stoi(q.get_param_value("id"))];
                r.set_content_provider(
                    picture->size(), "image/jpeg",
                    [picture](size_t offset, size_t length, httplib::DataSink& sink) {
                        return sink.write(picture->data() + offset,
                                          std::min<size_t>(length, 64 * 1024));
                    });
            });
        server.start();
    }
};

// The card of a topic of the nine on screen, until every photo has come or failed.
Figures nineCostlyPhotos(const QList<std::pair<const char*, QByteArray>>& nine) {
    NinePictureServer served(nine);
    QStringList photos;
    for (int i = 0; i < served.pictures.size(); ++i)
        photos << QStringLiteral("%1/files/image?id=%2").arg(served.server.url(QString())).arg(i);
    giveBackFixtureMemory();
    platform::Window window;
    auto* root = new platform::ViewController();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&frame);
    Figures f;
    f.beforeMb = settle(200);
    const auto threadsBefore = zt::bench::threadsCpuMs();
    ZTTopicItemView* card = nullptr;
    runFrames(f, [&] {
        if (!card) {
            auto topic = std::make_shared<ZTTopicItem>();
            topic->content = QStringLiteral("九张照片");
            topic->imagePath = photos;
            card = new ZTTopicItemView(root->view());
            card->setGeometry(0, 0, 375, 667);
            card->bindModelWithTopicItem(topic);
            card->show();
        }
        window.render(&frame);
        return platform::ImageCache::shared().loadingCount() > 0;
    });
    f.settledMb = settle(500);
    f.busiestThreadMs = zt::bench::busiestThreadMs(threadsBefore);
    return f;
}

// The card of a topic of the costliest nine on screen, closed (the application object goes, as
// a closed window makes it go) once the first pictures are decoding: the parent times the end.
void closeWhileDecoding() {
    NinePictureServer served(costliestShown());
    QStringList photos;
    for (int i = 0; i < served.pictures.size(); ++i)
        photos << QStringLiteral("%1/files/image?id=%2").arg(served.server.url(QString())).arg(i);
    platform::Window window;
    auto* root = new platform::ViewController();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto topic = std::make_shared<ZTTopicItem>();
    topic->content = QStringLiteral("九张照片");
    topic->imagePath = photos;
    auto* card = new ZTTopicItemView(root->view());
    card->setGeometry(0, 0, 375, 667);
    card->bindModelWithTopicItem(topic);
    card->show();
    // The downloads in, the first decodings begun: the cache's network requests all answered.
    zt::test::waitFor([] { return platform::ImageCache::shared().networkRequestCount() >= 9; });
    zt::test::waitFor([] { return platform::ImageCache::shared().loadingCount() < 9; });
    std::printf("closing\n");
    std::fflush(stdout);
}

// Each picture measured and decoded for a 240 x 240 cell on this thread: its CPU time.
void printHostileDecodings() {
    std::printf("\npictures measured and decoded for a 240 x 240 cell, one at a time:\n");
    QList<std::pair<const char*, QByteArray>> all = hostilePhotos();
    all += costliestShown().mid(0, 3);
    all += {{"100 x 100 GIF of 1 MB of LZW codes", lzwGif()},
            {"PNG of 2^32-1 x 2^32-1 inflating 1 GB", overflowingPng()}};
    for (const auto& [what, bytes] : all) {
        const double start = zt::bench::threadCpuMs();
        const platform::picture::Picture picture(bytes);
        const QImage cell = picture.read(QSize(240, 240));
        std::printf("  %-40s %9lld bytes  %-8s %8.1f ms CPU\n", what, (long long)bytes.size(),
                    picture.isAccepted() && !cell.isNull() ? "shown" : "refused",
                    zt::bench::threadCpuMs() - start);
    }
}

// One scenario's figures on one line, as a child process hands them to the parent.
QString serialize(const Figures& f) {
    QStringList out{QString::number(f.longestPauseMs),  QString::number(f.beforeMb),
                    QString::number(f.peakMb),          QString::number(f.settledMb),
                    QString::number(f.busiestThreadMs), QString::number(f.sharpMs.size())};
    for (double ms : f.sharpMs) out << QString::number(ms);
    for (double ms : f.frameCpuMs) out << QString::number(ms);
    return out.join(' ');
}

Figures deserialize(const QString& line) {
    const QStringList in = line.split(' ', Qt::SkipEmptyParts);
    Figures f;
    if (in.size() < 6) return f;
    f.longestPauseMs = in[0].toDouble();
    f.beforeMb = in[1].toDouble();
    f.peakMb = in[2].toDouble();
    f.settledMb = in[3].toDouble();
    f.busiestThreadMs = in[4].toDouble();
    const qsizetype sharp = 6 + in[5].toLongLong();
    for (qsizetype i = 6; i < in.size(); ++i)
        (i < sharp ? f.sharpMs : f.frameCpuMs).push_back(in[i].toDouble());
    return f;
}

// Each scenario runs in a process of its own, so none starts with what another left behind.
Figures runScenario(const QString& name) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scenario"), name});
    child.waitForFinished(-1);
    const QStringList lines = QString::fromLatin1(child.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("figures ")))
            return deserialize(line.mid(QStringLiteral("figures ").size()));
    }
    std::fprintf(stderr, "%s: no figures (exit code %d)\n", qPrintable(name), child.exitCode());
    return {};
}

// The close scenario in a process of its own: from the moment it closes to the process's end.
double closingMs() {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--scenario"), QStringLiteral("close")});
    while (child.state() != QProcess::NotRunning && !child.canReadLine())
        child.waitForReadyRead(-1);
    QElapsedTimer clock;
    clock.start();
    child.waitForFinished(-1);
    return double(clock.nsecsElapsed()) / 1e6;
}

void print(const char* name, const Figures& f) {
    std::printf(
        "%-7s %5d frames  frame CPU p50 %5.2f ms  p99 %6.2f ms  max %7.2f ms  longest pause "
        "%7.1f ms  memory before %6.1f MB  peak %6.1f MB (%+.1f)  settled %6.1f MB (%+.1f)\n",
        name, f.frames(), f.percentile(0.5), f.percentile(0.99), f.percentile(1.0),
        f.longestPauseMs, f.beforeMb, f.peakMb, f.peakMb - f.beforeMb, f.settledMb,
        f.settledMb - f.beforeMb);
}

}  // namespace

int main(int argc, char** argv) {
    platform::memory::mapLargeBlocks();  // as the application does
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QTemporaryDir home;  // the image cache's disk folder
    zt::test::useHome(home.path());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--scenario"));
    if (at > 0 && at + 1 < args.size()) {
        const QString name = args[at + 1];
        if (name == "close") {
            closeWhileDecoding();
            return 0;
        }
        const int topics = qEnvironmentVariableIntValue("PHOTO_BENCH_TOPICS") > 0
                               ? qEnvironmentVariableIntValue("PHOTO_BENCH_TOPICS")
                               : kFeedTopics;
        const Figures f = name == "feed"      ? feedScroll(topics)
                          : name == "viewer"  ? viewerOpenClose()
                          : name == "zoom"    ? viewerZoom()
                          : name == "album"   ? albumGrid()
                          : name == "hostile" ? nineCostlyPhotos(hostilePhotos())
                          : name == "gifs"    ? nineCostlyPhotos(nineOf("gif", lzwGif()))
                          : name == "pngs"    ? nineCostlyPhotos(nineOf("png", overflowingPng()))
                                              : nineCostlyPhotos(costliestShown());
        std::printf("figures %s\n", qPrintable(serialize(f)));
        return 0;
    }

    const QString loadBefore = zt::bench::loadAverage();
    const Figures feed = runScenario(QStringLiteral("feed"));
    const Figures viewer = runScenario(QStringLiteral("viewer"));
    const Figures zoom = runScenario(QStringLiteral("zoom"));
    const Figures album = runScenario(QStringLiteral("album"));
    const Figures hostile = runScenario(QStringLiteral("hostile"));
    const Figures costliest = runScenario(QStringLiteral("costliest"));
    const Figures gifs = runScenario(QStringLiteral("gifs"));
    const Figures pngs = runScenario(QStringLiteral("pngs"));
    const double closing = closingMs();

    std::printf("\nphotos (load before %s, after %s; %d x %d points, pixel ratio %.1f)\n",
                qPrintable(loadBefore), qPrintable(zt::bench::loadAverage()), 375, 667,
                app.devicePixelRatio());
    print("feed", feed);
    print("viewer", viewer);
    print("zoom", zoom);
    std::printf("zoom    %zu zooms  to the sharper picture p50 %.1f ms  max %.1f ms\n",
                zoom.sharpMs.size(), Figures::percentile(zoom.sharpMs, 0.5),
                Figures::percentile(zoom.sharpMs, 1.0));
    print("album", album);
    std::printf(
        "goals: feed plateau %.1f MB (<= 120), frame CPU p99 %.2f ms (<= 8); viewer open %+.1f MB "
        "(<= 80), after closing %+.1f MB (<= 10); zoomed %+.1f MB (<= 30), after closing %+.1f MB "
        "(<= 10), longest pause %.1f ms (<= 100); album longest pause %.1f ms (<= 50)\n",
        feed.peakMb, feed.percentile(0.99), viewer.peakMb - viewer.beforeMb,
        viewer.settledMb - viewer.beforeMb, zoom.peakMb - zoom.beforeMb,
        zoom.settledMb - zoom.beforeMb, zoom.longestPauseMs, album.longestPauseMs);
    print("hostile", hostile);
    print("costly", costliest);
    print("gifs", gifs);
    print("pngs", pngs);
    std::printf(
        "goals: hostile topic %+.1f MB (<= 150), longest pause %.1f ms (<= 100); costliest shown "
        "%+.1f MB (<= 120), longest pause %.1f ms (<= 100); nine LZW GIFs: busiest thread %.0f ms "
        "CPU (<= 3000), nine overflowing PNGs: %.0f ms (<= 3000); closed while the costliest "
        "decode: ended in %.0f ms (<= 2000)\n",
        hostile.peakMb - hostile.beforeMb, hostile.longestPauseMs,
        costliest.peakMb - costliest.beforeMb, costliest.longestPauseMs, gifs.busiestThreadMs,
        pngs.busiestThreadMs, closing);
    printHostileDecodings();
    return 0;
}
