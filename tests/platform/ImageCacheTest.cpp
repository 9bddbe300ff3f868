// The image loading cache against a loopback HTTP server.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/image/ImageCache.h"
#include "platform/image/PictureReader.h"
#include "platform/net/DataTask.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/WebImage.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

std::string png(int w, int h, QColor color) {
    return zt::test::solidPng(w, h, color).toStdString();
}

struct ImageCacheTest : ::testing::Test {
    zt::test::LoopbackServer server;
    Image placeholder = Image::withColor(Qt::blue, QSizeF(1, 1));
    std::string largeBytes = png(400, 300, Qt::darkCyan);
    void SetUp() override {
        ImageCache::shared().clearMemory();
        ImageCache::shared().clearDisk();
        server.server().Get("/photo.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(png(12, 8, Qt::red), "image/png");
        });
        server.server().Get("/other.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(png(4, 4, Qt::green), "image/png");
        });
        server.server().Get("/large.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(largeBytes, "image/png");
        });
        server.server().Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            server.hold(300);
            res.set_content(png(6, 6, Qt::black), "image/png");
        });
        server.server().Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "text/plain");
        });
        server.start();
    }
    QUrl url(const QString& path) { return QUrl(server.url(path)); }
};

}  // namespace

TEST_F(ImageCacheTest, PlaceholderThenThePictureAndASecondViewFromMemory) {
    ImageView first;
    std::optional<bool> loaded;
    setImageWithURL(&first, url("/photo.png"), placeholder, &first, [&](bool ok) { loaded = ok; });
    EXPECT_EQ(first.image().size(), QSizeF(1, 1));  // the placeholder, at once
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
    EXPECT_TRUE(*loaded);
    EXPECT_EQ(first.image().size(), QSizeF(12, 8));
    EXPECT_EQ(first.image().toImage().pixelColor(0, 0), QColor(Qt::red));

    // The second view gets it before the call returns, without a request.
    ImageView second;
    bool again = false;
    setImageWithURL(&second, url("/photo.png"), placeholder, &second, [&](bool ok) { again = ok; });
    EXPECT_TRUE(again);
    EXPECT_EQ(second.image().size(), QSizeF(12, 8));
    EXPECT_EQ(server.requestCount(), 1u);

    // Memory cleared: the disk answers, still no request.
    ImageCache::shared().clearMemory();
    ImageView third;
    bool fromDisk = false;
    setImageWithURL(&third, url("/photo.png"), placeholder, &third,
                    [&](bool ok) { fromDisk = ok; });
    ASSERT_TRUE(zt::test::waitFor([&] { return fromDisk; }));
    EXPECT_EQ(third.image().size(), QSizeF(12, 8));
    EXPECT_EQ(server.requestCount(), 1u);
}

// Pictures take the application's one HTTP client, with their own rules: a picture may be
// served from another host, and a download on its way counts among the client's transfers.
TEST_F(ImageCacheTest, PicturesComeThroughTheHttpClientAndMayBeServedFromAnotherHost) {
    zt::test::LoopbackServer other;
    std::atomic<bool> asked{false};
    std::atomic<bool> release{false};
    other.server().Get("/moved.png", [&](const httplib::Request&, httplib::Response& res) {
        asked = true;
        for (int i = 0; i < 10000 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content(png(5, 3, Qt::yellow), "image/png");
    });
    other.start();
    const std::string away = other.url("/moved.png").toStdString();
    server.server().Get("/away.png", [away](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", away);
    });

    const int before = DataTask::inFlightCount();
    std::optional<Image> loaded;
    ImageCache::shared().load(url("/away.png"), nullptr,
                              [&](const Image& image, const std::optional<Error>& error) {
                                  EXPECT_FALSE(error.has_value());
                                  loaded = image;
                              });
    ASSERT_TRUE(zt::test::waitFor([&] { return asked.load(); }));
    EXPECT_EQ(DataTask::inFlightCount(), before + 1) << "the download is one of the transfers";
    release = true;
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
    EXPECT_EQ(loaded->size(), QSizeF(5, 3));
    EXPECT_EQ(other.requestCount(), 1u);
    EXPECT_EQ(DataTask::inFlightCount(), before);
}

TEST_F(ImageCacheTest, OnlyHttpAddressesAreLoaded) {
    struct Case {
        QUrl url;
        bool requestExpected;
    };
    const QList<Case> cases = {
        {QUrl::fromLocalFile(QString(ZT_SOURCE_DIR) + "/README.md"), false},
        {QUrl("file:///etc/hostname"), false},
        {QUrl("data:image/png;base64,iVBORw0KGgo="), false},
        {QUrl("/photo.png"), false},
        {QUrl(), false},
        {url("/missing.png"), true},  // 404
        {url("/text"), true},         // not a picture
    };
    for (const Case& c : cases) {
        const size_t before = server.requestCount();
        ImageView view;
        std::optional<bool> loaded;
        setImageWithURL(&view, c.url, placeholder, &view, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }))
            << c.url.toString().toStdString();
        EXPECT_FALSE(*loaded) << c.url.toString().toStdString();
        EXPECT_EQ(view.image().size(), QSizeF(1, 1));
        EXPECT_EQ(server.requestCount() - before, c.requestExpected ? 1u : 0u);
    }
}

TEST_F(ImageCacheTest, AReusedViewKeepsOnlyItsNewestAddress) {
    ImageView view;
    int calls = 0;
    setImageWithURL(&view, url("/slow.png"), placeholder, &view, [&](bool) { ++calls; });
    bool loaded = false;
    setImageWithURL(&view, url("/other.png"), placeholder, &view, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded; }));
    zt::test::waitFor([&] { return server.requestCount() == 2; });
    zt::test::spin(500);
    EXPECT_EQ(view.image().size(), QSizeF(4, 4));
    EXPECT_EQ(calls, 0);
}

// A picture the view is given directly (an uploaded avatar) wins over the web picture still on
// its way; the view takes web pictures again afterwards.
TEST_F(ImageCacheTest, APictureSetDirectlyIsNotReplacedByTheLateWebPicture) {
    ImageView view;
    int calls = 0;
    setImageWithURL(&view, url("/slow.png"), placeholder, &view, [&](bool) { ++calls; });
    view.setImage(Image::withColor(Qt::yellow, QSizeF(3, 3)));
    ASSERT_TRUE(zt::test::waitFor(
        [&] { return server.requestCount() == 1 && ImageCache::shared().loadingCount() == 0; }));
    zt::test::spin(100);
    EXPECT_EQ(view.image().size(), QSizeF(3, 3));
    EXPECT_EQ(calls, 0);

    bool loaded = false;
    setImageWithURL(&view, url("/other.png"), placeholder, &view, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded; }));
    EXPECT_EQ(view.image().size(), QSizeF(4, 4));
}

TEST_F(ImageCacheTest, ButtonsTakeImagesPerStateAndAGoneViewIsNotTouched) {
    auto* button = new Button();
    bool loaded = false;
    setBackgroundImageWithURL(button, url("/photo.png"), Button::Normal, placeholder, button,
                              [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded; }));
    EXPECT_EQ(button->backgroundImage(Button::Normal).size(), QSizeF(12, 8));
    EXPECT_TRUE(button->image(Button::Normal).isNull());

    int calls = 0;
    setImageWithURL(button, url("/slow.png"), Button::Selected, placeholder, button,
                    [&](bool) { ++calls; });
    delete button;
    zt::test::spin(600);
    EXPECT_EQ(calls, 0);
}

TEST_F(ImageCacheTest, LimitsBoundMemoryAndDisk) {
    auto& cache = ImageCache::shared();
    // In bytes: one less than the 12 x 8 picture's 384, so it is not kept in memory.
    cache.setMemoryCostLimit(12 * 8 * 4 - 1);
    ImageView view;
    bool loaded = false;
    setImageWithURL(&view, url("/photo.png"), placeholder, &view, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded; }));
    EXPECT_FALSE(cache.imageFromMemory(url("/photo.png")).has_value());
    cache.setMemoryCostLimit(0);
    EXPECT_EQ(cache.memoryCostLimit(), ImageCache::kDefaultMemoryBytes);

    loaded = false;
    setImageWithURL(&view, url("/other.png"), placeholder, &view, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded; }));
    const qint64 both = cache.diskSize();
    cache.setDiskSizeLimit(both - 1);
    EXPECT_LT(cache.diskSize(), both);
    EXPECT_GT(cache.diskSize(), 0);
    cache.setDiskSizeLimit(0);
}

TEST_F(ImageCacheTest, PicturesAreDecodedForTheSizeShownAndTheDiskKeepsTheBytesAsSent) {
    auto& cache = ImageCache::shared();
    const QUrl large = url("/large.png");  // 400 x 300
    auto loadAt = [&](QSizeF shown) {
        std::optional<Image> loaded;
        cache.load(large, shown, &cache,
                   [&](const Image& image, const std::optional<Error>&) { loaded = image; });
        EXPECT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
        return loaded.value_or(Image());
    };
    struct Case {
        QSizeF shown;
        QSize pixels;  // covers the size shown, aspect kept, never larger than the picture
    };
    const QList<Case> cases = {
        {{40, 40}, {53, 40}},     {{100, 0}, {100, 75}}, {{0, 30}, {40, 30}},
        {{800, 800}, {400, 300}}, {{}, {400, 300}},
    };
    for (const Case& c : cases) {
        const Image image = loadAt(c.shown);
        EXPECT_EQ(image.pixmap().size(), c.pixels) << c.shown.width() << " x " << c.shown.height();
        EXPECT_EQ(image.toImage().pixelColor(1, 1), QColor(Qt::darkCyan));
        ASSERT_TRUE(cache.imageFromMemory(large, c.shown).has_value());
        EXPECT_EQ(cache.imageFromMemory(large, c.shown)->pixmap().size(), c.pixels);
    }
    EXPECT_EQ(server.requestCount(), 1u) << "one download; every other size from the disk";
    EXPECT_EQ(cache.largestImageFromMemory(large)->pixmap().size(), QSize(400, 300));
    EXPECT_FALSE(cache.largestImageFromMemory(url("/other.png")).has_value());

    // One file, named after the address, holding the bytes as they were sent.
    const QString name = QCryptographicHash::hash(large.toString(QUrl::FullyEncoded).toUtf8(),
                                                  QCryptographicHash::Md5)
                             .toHex();
    EXPECT_EQ(QDir(cache.diskFolder()).entryList(QDir::Files), QStringList{name});
    QFile file(QDir(cache.diskFolder()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), largeBytes);

    // The bytes themselves: from the disk, then (once it is cleared) from the network again.
    auto loadBytes = [&] {
        std::optional<QByteArray> data;
        cache.loadData(large, &cache, [&](const QByteArray& d, const std::optional<Error>& e) {
            data = e ? QByteArray() : d;
        });
        EXPECT_TRUE(zt::test::waitFor([&] { return data.has_value(); }));
        return data.value_or(QByteArray()).toStdString();
    };
    EXPECT_EQ(loadBytes(), largeBytes);
    EXPECT_EQ(server.requestCount(), 1u);
    cache.clearDisk();
    EXPECT_EQ(loadBytes(), largeBytes);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(QFile::exists(QDir(cache.diskFolder()).filePath(name)));
}

TEST_F(ImageCacheTest, ACameraPhotoStoredOnItsSideComesTurnedAtEverySize) {
    const QByteArray sideways = zt::test::jpegStoredOnItsSide(400, 300);
    server.server().Get("/side.jpg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(sideways.toStdString(), "image/jpeg");
    });
    auto& cache = ImageCache::shared();
    struct Case {
        QSizeF shown;
        QSize pixels;  // as shown: 300 x 400, portrait
    };
    const QList<Case> cases = {{{100, 0}, {100, 134}}, {{}, {300, 400}}};
    for (const Case& c : cases) {
        std::optional<Image> loaded;
        cache.load(url("/side.jpg"), c.shown, &cache,
                   [&](const Image& image, const std::optional<Error>&) { loaded = image; });
        ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
        const QImage shown = loaded->toImage();
        EXPECT_EQ(shown.size(), c.pixels) << c.shown.width();
        // Turned a quarter clockwise: the stored left half (red) is on top.
        const QColor top = shown.pixelColor(shown.width() / 2, shown.height() / 4);
        const QColor bottom = shown.pixelColor(shown.width() / 2, shown.height() * 3 / 4);
        EXPECT_GT(top.red(), top.blue());
        EXPECT_GT(bottom.blue(), bottom.red());
    }
}

TEST_F(ImageCacheTest, TheIndexOfSizesFollowsWhatTheMemoryStillHolds) {
    server.server().Get(R"(/p/(\d+)\.png)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(png(12, 8, Qt::red), "image/png");
    });
    auto& cache = ImageCache::shared();
    cache.setMemoryCostLimit(3 * 12 * 8 * 4);  // three pictures
    for (int n = 0; n < 300; ++n) {
        bool loaded = false;
        cache.load(url(QStringLiteral("/p/%1.png").arg(n)), &cache,
                   [&](const Image&, const std::optional<Error>&) { loaded = true; });
        ASSERT_TRUE(zt::test::waitFor([&] { return loaded; }));
    }
    // Scrolled past 300 addresses, it names a few dozen decodings, not one per address.
    EXPECT_LE(cache.indexedDecodingCount(), 2 * 3 + 64);
    EXPECT_TRUE(cache.largestImageFromMemory(url("/p/299.png")).has_value());
    EXPECT_FALSE(cache.largestImageFromMemory(url("/p/0.png")).has_value());
    cache.setMemoryCostLimit(0);
}

TEST_F(ImageCacheTest, APictureTooLargeToDecodeFailsFromTheDiskWithoutBeingFetchedAgain) {
    // A baseline JPEG of 8000 x 6000: within every ceiling, past the reader's memory limit at
    // full size, a few kilobytes as a file.
    const QByteArray huge = zt::test::jpegClaiming({8000, 6000}, false);
    server.server().Get("/huge.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(huge.toStdString(), "image/png");
    });
    auto& cache = ImageCache::shared();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        std::optional<std::optional<Error>> outcome;
        cache.load(url("/huge.png"), &cache,
                   [&](const Image&, const std::optional<Error>& e) { outcome = e; });
        ASSERT_TRUE(zt::test::waitFor([&] { return outcome.has_value(); }));
        ASSERT_TRUE(outcome->has_value());
        EXPECT_EQ((*outcome)->code, -1016);
    }
    EXPECT_EQ(server.requestCount(), 1u) << "the second attempt read the file it has";
}

// Pictures from the network are read only as JPEG, PNG or GIF, known by their bytes: anything
// else, whatever its name says, is a failed download that leaves nothing on disk, and no other
// reader ever sees it.
TEST_F(ImageCacheTest, AnythingButAJpegPngOrGifIsAFailedDownloadLeavingNothingOnDisk) {
    // 300 MB of SVG in under 2 MB of gzip: its reader would inflate all of it, once to measure it
    // and again for each size.
    const QByteArray svgz = zt::test::svgzInflatingTo(300'000'000);
    const QByteArray svg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
        "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>");
    struct Case {
        const char* path;
        QByteArray bytes;
        QSizeF shown;  // as the screens show them: a topic photo in the grid, the rest whole
    };
    const QList<Case> cases = {
        {"/topic/photo.jpeg", svgz, {100, 100}},
        {"/avatar.png", svgz, {}},
        {"/slide.png", svgz, {}},
        {"/drawing.png", svg, {100, 100}},
        {"/icon.png", zt::test::solidPicture(16, 16, Qt::red, "ICO"), {}},
        {"/bitmap.png", zt::test::solidPicture(16, 16, Qt::red, "BMP"), {100, 100}},
        // More pixels than any phone photo has, a few kilobytes as a file.
        {"/huge.png", zt::test::blackPng(20000, 20000, true), {100, 100}},
    };
    for (const Case& c : cases) {
        server.server().Get(c.path,
                            [bytes = c.bytes](const httplib::Request&, httplib::Response& res) {
                                res.set_content(bytes.toStdString(), "image/png");
                            });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ImageView view;
        std::optional<bool> loaded;
        setImageWithURL(
            &view, url(c.path), placeholder, &view, [&](bool ok) { loaded = ok; }, c.shown);
        ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
        EXPECT_FALSE(*loaded);
        EXPECT_EQ(view.image().size(), QSizeF(1, 1));
    }
    auto& cache = ImageCache::shared();
    std::optional<std::optional<Error>> saved;
    QObject waiting;
    cache.loadData(url("/avatar.png"), &waiting,
                   [&](const QByteArray&, const std::optional<Error>& e) { saved = e; });
    ASSERT_TRUE(zt::test::waitFor([&] { return saved.has_value(); }));
    EXPECT_TRUE(saved->has_value()) << "the bytes are no picture to save either";
    EXPECT_EQ(QDir(cache.diskFolder()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(server.requestCount(), size_t(cases.size()))
        << "a refused address is not asked again";
}

// A picture that would cost more to decode than it shows (past the pixel ceiling, a progressive
// JPEG held whole past its budget, a PNG inflating past its pixels or past the format's sides, a
// GIF whose codes draw past its frame) is a failed download, measured before it is decoded: the
// placeholder stays, nothing is kept on disk to be decoded at a later start, and the address is
// not asked for again.
TEST_F(ImageCacheTest, APictureCostingMoreThanItShowsIsAFailedDownloadLeavingNothingOnDisk) {
    const int requestsBefore = ImageCache::shared().networkRequestCount();
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"/progressive.jpeg", zt::test::jpegClaiming({16384, 16384}, true)},
        {"/coefficients.jpeg", zt::test::jpegClaiming({6000, 6000}, true)},
        {"/bits.png", zt::test::blackBitmapPng(16384, 16384)},
        {"/inflating.png", zt::test::pngWithDataPastThePicture(100'000'000)},
        {"/overflowing.png", zt::test::pngClaiming(0xffffffffu, 0xffffffffu, 100'000'000)},
        {"/lzw.gif", zt::test::gifRunningPastItsFrame(100, 100, 1'000'000)},
    };
    for (const auto& [path, bytes] : cases) {
        server.server().Get(path, [bytes](const httplib::Request&, httplib::Response& res) {
            res.set_content(bytes.toStdString(), "image/jpeg");
        });
    }
    // Shown twice (at another size the second time): the address refused once is remembered,
    // neither fetched nor measured again.
    for (const QSize shown : {QSize(120, 120), QSize(60, 60)}) {
        for (const auto& [path, bytes] : cases) {
            SCOPED_TRACE(path);
            ImageView view;
            std::optional<bool> loaded;
            setImageWithURL(
                &view, url(path), placeholder, &view, [&](bool ok) { loaded = ok; }, shown);
            ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
            EXPECT_FALSE(*loaded);
            EXPECT_EQ(view.image().size(), QSizeF(1, 1));
        }
        EXPECT_EQ(ImageCache::shared().networkRequestCount() - requestsBefore, cases.size());
    }
    std::optional<std::optional<platform::Error>> bytesError;
    ImageCache::shared().loadData(
        url("/lzw.gif"), nullptr,
        [&](const QByteArray&, const std::optional<platform::Error>& e) { bytesError = e; });
    ASSERT_TRUE(zt::test::waitFor([&] { return bytesError.has_value(); }));
    EXPECT_TRUE(bytesError->has_value());
    EXPECT_EQ(ImageCache::shared().networkRequestCount() - requestsBefore, cases.size());
    EXPECT_EQ(QDir(ImageCache::diskFolder()).entryList(QDir::Files), QStringList());
}

// A sign-out drops the pictures on their way: the decodings still queued do nothing (nothing is
// fetched for them), nobody waiting for them is called, and the address loads anew afterwards.
TEST_F(ImageCacheTest, ASignOutDropsThePicturesOnTheirWay) {
    auto& cache = ImageCache::shared();
    const int requestsBefore = cache.networkRequestCount();
    auto held = std::make_unique<zt::test::HeldPictureThreads>();
    bool called = false;
    cache.load(url("/photo.png"), QSizeF(6, 4), nullptr,
               [&](const Image&, const std::optional<Error>&) { called = true; });
    EXPECT_EQ(cache.loadingCount(), 1);
    cache.dropPending();
    EXPECT_EQ(cache.loadingCount(), 0);
    held.reset();
    // Held again once the threads have done what was queued before.
    zt::test::HeldPictureThreads().release();
    zt::test::spin();
    EXPECT_FALSE(called);
    EXPECT_EQ(cache.networkRequestCount(), requestsBefore);

    std::optional<bool> loaded;
    cache.load(url("/photo.png"), QSizeF(6, 4), nullptr,
               [&](const Image& image, const std::optional<Error>&) { loaded = !image.isNull(); });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
    EXPECT_TRUE(*loaded);
}

// A body that has arrived waits for a decoding thread in a file of its own, not in memory: the
// file becomes the cache's once the picture is measured, and goes with the work when a sign-out
// drops it.
TEST_F(ImageCacheTest, AnArrivedBodyWaitsForItsDecodingOnDiskAndGoesWithIt) {
    auto& cache = ImageCache::shared();
    QSemaphore asked, answer;
    server.server().Get("/gated.png", [&](const httplib::Request&, httplib::Response& res) {
        asked.release();
        answer.tryAcquire(1, 20'000);
        res.set_content(largeBytes, "image/png");
    });
    const auto files = [] { return QDir(ImageCache::diskFolder()).entryList(QDir::Files); };
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "decoded");
        cache.clearDisk();
        const QUrl gated = url(QStringLiteral("/gated.png?%1").arg(dropped));
        std::optional<bool> loaded;
        cache.load(
            gated, QSizeF(40, 30), nullptr,
            [&](const Image& image, const std::optional<Error>&) { loaded = !image.isNull(); });
        // On the network (the disk read done): the threads held, then the body let go.
        ASSERT_TRUE(zt::test::waitFor([&] { return asked.tryAcquire(); }));
        auto held = std::make_unique<zt::test::HeldPictureThreads>();
        answer.release();
        ASSERT_TRUE(zt::test::waitFor([&] { return files().size() == 1; }));
        EXPECT_TRUE(files().first().startsWith("arriving-"));
        if (dropped) cache.dropPending();
        held.reset();
        if (dropped) {
            zt::test::HeldPictureThreads().release();  // what was queued is done
            EXPECT_TRUE(zt::test::waitFor([&] { return files().isEmpty(); }));
            zt::test::spin();
            EXPECT_FALSE(loaded.has_value());
        } else {
            ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
            EXPECT_TRUE(*loaded);
            ASSERT_EQ(files().size(), 1);
            EXPECT_FALSE(files().first().startsWith("arriving-"));
            QFile kept(QDir(ImageCache::diskFolder()).filePath(files().first()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll().toStdString(), largeBytes);
        }
    }
}

// A file an older build kept that is no accepted picture is removed unread: the address is asked
// for again, for a picture as for its bytes.
TEST_F(ImageCacheTest, ACachedFileThatIsNoAcceptedPictureIsRemovedAndFetchedAgain) {
    auto& cache = ImageCache::shared();
    const QByteArray svg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
        "<rect width=\"8\" height=\"8\" fill=\"blue\"/></svg>");
    const auto fileOf = [&](const QUrl& address) {
        return QDir(cache.diskFolder())
            .filePath(QCryptographicHash::hash(address.toString(QUrl::FullyEncoded).toUtf8(),
                                               QCryptographicHash::Md5)
                          .toHex());
    };
    for (const char* path : {"/photo.png", "/other.png"}) {
        QFile file(fileOf(url(path)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(svg);
    }

    std::optional<Image> loaded;
    std::optional<QByteArray> data;
    QObject waiting;
    cache.load(url("/photo.png"), &waiting,
               [&](const Image& image, const std::optional<Error>&) { loaded = image; });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
    EXPECT_EQ(loaded->toImage().pixelColor(0, 0), QColor(Qt::red)) << "the server's picture";
    cache.loadData(url("/other.png"), &waiting,
                   [&](const QByteArray& d, const std::optional<Error>&) { data = d; });
    ASSERT_TRUE(zt::test::waitFor([&] { return data.has_value(); }));
    EXPECT_EQ(*data, zt::test::solidPng(4, 4, Qt::green));
    EXPECT_EQ(server.requestCount(), 2u);
    for (const char* path : {"/photo.png", "/other.png"}) {
        QFile file(fileOf(url(path)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        EXPECT_TRUE(file.readAll().startsWith("\x89PNG")) << path;
    }
}

// A reply past the picture ceiling (announced or as it comes) or still coming at the deadline is
// a failed download: it ends there, and nothing is kept.
TEST_F(ImageCacheTest, AReplyPastItsCeilingOrDeadlineEndsThereAndLeavesNothing) {
    auto& cache = ImageCache::shared();
    constexpr qint64 kCeiling = 1 << 20;
    cache.setDownloadLimits(kCeiling, 1500);
    // Each reply sends until its connection is closed, or for as long as the test lasts.
    struct Sending {
        std::atomic<qint64> sent{0};
        std::atomic<bool> over{false};
    };
    const auto state = std::make_shared<Sending>();
    const std::shared_ptr<void> endsTheReplies(nullptr, [state](void*) { state->over = true; });
    const std::string start = zt::test::solidPng(2, 2, Qt::red).left(16).toStdString();
    const auto sending = [this, state, start](int pauseMs, size_t chunk) {
        return [this, state, start, pauseMs, chunk](size_t offset, httplib::DataSink& sink) {
            if (pauseMs > 0) server.hold(pauseMs);
            std::string bytes = offset == 0 ? start : std::string();
            bytes.resize(std::max(bytes.size(), chunk), '\0');
            state->sent += qint64(bytes.size());
            return !state->over && state->sent < 256 * kCeiling &&
                   sink.write(bytes.data(), bytes.size());
        };
    };
    server.server().Get("/endless", [sending](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/png", sending(0, 64 * 1024));
    });
    server.server().Get("/trickle", [sending](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/png", sending(100, 1));
    });
    server.server().Get("/announced", [sending](const httplib::Request&, httplib::Response& res) {
        const auto send = sending(100, 1);
        res.set_content_provider(
            size_t(10) << 30, "image/png",
            [send](size_t offset, size_t, httplib::DataSink& sink) { return send(offset, sink); });
    });
    struct Case {
        const char* path;
        qint64 code;
    };
    for (const Case& c : {Case{"/endless", -1103}, Case{"/trickle", URLError::TimedOut},
                          Case{"/announced", -1103}}) {
        SCOPED_TRACE(c.path);
        state->sent = 0;
        std::optional<bool> loaded;
        std::optional<std::optional<Error>> outcome;
        ImageView view;
        setImageWithURL(&view, url(c.path), placeholder, &view, [&](bool ok) { loaded = ok; });
        cache.loadData(url(c.path), &view,
                       [&](const QByteArray&, const std::optional<Error>& e) { outcome = e; });
        ASSERT_TRUE(zt::test::waitFor([&] { return loaded.has_value() && outcome.has_value(); }));
        EXPECT_FALSE(*loaded);
        EXPECT_EQ(view.image().size(), QSizeF(1, 1));
        ASSERT_TRUE(outcome->has_value());
        EXPECT_EQ((*outcome)->code, c.code);
        // What the connection's buffers took besides.
        EXPECT_LT(state->sent, 32 * kCeiling) << "the transfer ended at its ceiling";
    }
    EXPECT_EQ(QDir(cache.diskFolder()).entryList(QDir::Files), QStringList());
    cache.setDownloadLimits(0, 0);
}

namespace {

// A purple ground with a white square and, on the right, bands of the palette's other colours.
int paletteIndex(int x, int y, int colours) {
    if (x >= 40 && x < 120 && y >= 40 && y < 120) return 1;
    if (x >= 160 && colours > 2) return 2 + (y / 16) % (colours - 2);
    return 0;
}

QList<QRgb> paletteOf(int colours) {
    QList<QRgb> palette{qRgb(128, 0, 128), qRgb(255, 255, 255)};
    for (int i = 2; i < colours; ++i)
        palette << qRgb((i * 53) % 256, (i * 97) % 256, (i * 151) % 256);
    return palette;
}

QImage indexedPicture(QImage::Format format, int colours) {
    QImage image(240, 160, format);
    image.setColorTable(paletteOf(colours));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint(paletteIndex(x, y, colours)));
    return image;
}

// The same in full colour, the bands half transparent when `alpha` is.
QImage colourPicture(QImage::Format format, bool alpha = false) {
    QImage image(240, 160, format);
    const QList<QRgb> palette = paletteOf(16);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = palette[paletteIndex(x, y, 16)];
            image.setPixelColor(
                x, y, QColor(qRed(c), qGreen(c), qBlue(c), alpha && x >= 160 ? 128 : 255));
        }
    }
    return image;
}

using zt::test::encoded;

// The kinds of pictures a phone or an image tool writes, 240 x 160 (160 x 240 as shown when
// turned).
QList<std::pair<const char*, QByteArray>> everyKindOfPicture() {
    const auto paletteSample = [](int colours) {
        return [colours](int x, int y, int) { return paletteIndex(x, y, colours); };
    };
    const QImage grey =
        colourPicture(QImage::Format_RGB32).convertToFormat(QImage::Format_Grayscale8);
    return {
        {"PNG, 1-bit palette", encoded(indexedPicture(QImage::Format_Mono, 2), "png")},
        {"PNG, 2-bit palette",
         zt::test::handMadePng(240, 160, 2, 3, paletteSample(4), paletteOf(4))},
        {"PNG, 4-bit palette",
         zt::test::handMadePng(240, 160, 4, 3, paletteSample(16), paletteOf(16))},
        {"PNG, 8-bit palette", encoded(indexedPicture(QImage::Format_Indexed8, 200), "png")},
        {"PNG, grey", encoded(grey, "png")},
        {"PNG, grey and alpha", zt::test::handMadePng(240, 160, 8, 4,
                                                      [&grey](int x, int y, int channel) {
                                                          return channel == 0
                                                                     ? qGray(grey.pixel(x, y))
                                                                 : x >= 160 ? 128
                                                                            : 255;
                                                      })},
        {"PNG, 16-bit", encoded(colourPicture(QImage::Format_RGBA64), "png")},
        {"PNG, RGBA", encoded(colourPicture(QImage::Format_ARGB32, true), "png")},
        {"JPEG, baseline", encoded(colourPicture(QImage::Format_RGB32), "jpeg")},
        {"JPEG, progressive", encoded(colourPicture(QImage::Format_RGB32), "jpeg", true)},
        {"JPEG, grey", encoded(grey, "jpeg")},
        {"JPEG, CMYK",
         zt::test::cmykJpeg(
             240, 160,
             [](int x, int y) {
                 const QRgb c = paletteOf(16)[paletteIndex(x, y, 16)];
                 const int most = std::max({qRed(c), qGreen(c), qBlue(c), 1});
                 const auto ink = [most](int v) { return 255 - v * 255 / most; };
                 return std::array<int, 4>{ink(qRed(c)), ink(qGreen(c)), ink(qBlue(c)), 255 - most};
             })},
        {"JPEG, EXIF orientation", zt::test::jpegStoredOnItsSide(240, 160)},
        {"JPEG, EXIF mirrored",
         zt::test::jpegWithOrientation(colourPicture(QImage::Format_RGB32), 2)},
        {"JPEG, EXIF half a turn",
         zt::test::jpegWithOrientation(colourPicture(QImage::Format_RGB32), 3)},
        {"JPEG, EXIF flipped",
         zt::test::jpegWithOrientation(colourPicture(QImage::Format_RGB32), 4)},
        {"JPEG, EXIF transposed",
         zt::test::jpegWithOrientation(colourPicture(QImage::Format_RGB32), 5)},
        {"JPEG, EXIF quarter turn",
         zt::test::jpegWithOrientation(colourPicture(QImage::Format_RGB32), 6)},
        {"JPEG, EXIF transversed",
         zt::test::jpegWithOrientation(colourPicture(QImage::Format_RGB32), 7)},
        {"JPEG, EXIF three quarters",
         zt::test::jpegWithOrientation(colourPicture(QImage::Format_RGB32), 8)},
        {"GIF", zt::test::handMadeGif(240, 160, paletteOf(16),
                                      [](int x, int y) { return paletteIndex(x, y, 16); })},
    };
}

// The mean difference of two pictures' channels, premultiplied, from 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return total / (4.0 * x.width() * x.height());
}

}  // namespace

// Every kind of photo shows at the sizes it is shown at as the full picture scaled down does.
TEST_F(ImageCacheTest, EveryKindOfPhotoShowsAtAShownSizeAsTheFullPictureScaledDown) {
    const auto kinds = everyKindOfPicture();
    server.server().Get(R"(/kind/(\d+))",
                        [kinds](const httplib::Request& req, httplib::Response& res) {
                            res.set_content(kinds[std::stoi(req.matches[1])].second.toStdString(),
                                            "application/octet-stream");
                        });
    auto& cache = ImageCache::shared();
    const auto loadAt = [&](const QUrl& address, QSizeF shown) {
        std::optional<Image> loaded;
        QObject waiting;
        cache.load(address, shown, &waiting,
                   [&](const Image& image, const std::optional<Error>&) { loaded = image; });
        EXPECT_TRUE(zt::test::waitFor([&] { return loaded.has_value(); }));
        return loaded.value_or(Image()).toImage();
    };
    for (int i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].first);
        const QUrl address = url(QStringLiteral("/kind/%1").arg(i));
        const QImage full = loadAt(address, {});
        ASSERT_FALSE(full.isNull());
        // A photo in the feed's grid, and one fitted to a narrow page's width.
        for (const QSizeF shown : {QSizeF(60, 60), QSizeF(120, 0)}) {
            SCOPED_TRACE(shown.width());
            const QImage picture = loadAt(address, shown);
            ASSERT_FALSE(picture.isNull());
            ASSERT_LT(picture.width(), full.width());
            const QImage expected =
                full.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_LT(meanDifference(picture, expected), 4.0);
        }
    }
}

// A part of every kind of photo (a zoomed photo's part in sight), at its own pixels and scaled
// down, is that part of the full picture as shown, wherever and however the camera stored it.
TEST(PictureReader, APartOfEveryKindOfPhotoIsThatPartOfTheWholePictureAsShown) {
    for (const auto& [kind, bytes] : everyKindOfPicture()) {
        SCOPED_TRACE(kind);
        const picture::Picture picture(bytes);
        const QImage full = picture.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(full.isNull());
        const QSize size = full.size();
        for (const QRect region :
             {QRect(QPoint(), size / 2), QRect(size.width() / 3, size.height() / 4,
                                               size.width() / 2, size.height() * 2 / 3)}) {
            for (const QSize shown : {region.size(), region.size() / 2}) {
                SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4 at %5x%6")
                                 .arg(region.x())
                                 .arg(region.y())
                                 .arg(region.width())
                                 .arg(region.height())
                                 .arg(shown.width())
                                 .arg(shown.height())
                                 .toStdString());
                const QImage part = picture.read(shown, region);
                ASSERT_EQ(part.size(), shown);
                const QImage expected = full.copy(region).scaled(shown, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation);
                EXPECT_LT(meanDifference(part, expected), 4.0);
            }
        }
        EXPECT_TRUE(picture.read({}, QRect(QPoint(size.width(), 0), size)).isNull())
            << "a part beside the picture";
    }
}
