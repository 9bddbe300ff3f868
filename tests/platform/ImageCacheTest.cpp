// The image loading cache against a loopback HTTP server.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebImage.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

std::string png(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

struct ImageCacheTest : ::testing::Test {
    zt::test::LoopbackServer server;
    Image placeholder = Image::withColor(Qt::blue, QSizeF(1, 1));
    void SetUp() override {
        ImageCache::shared().clearMemory();
        ImageCache::shared().clearDisk();
        server.server().Get("/photo.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(png(12, 8, Qt::red), "image/png");
        });
        server.server().Get("/other.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(png(4, 4, Qt::green), "image/png");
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
    cache.setMemoryCostLimit(12 * 8 - 1);  // smaller than the picture: not kept in memory
    ImageView view;
    bool loaded = false;
    setImageWithURL(&view, url("/photo.png"), placeholder, &view, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded; }));
    EXPECT_FALSE(cache.imageFromMemory(url("/photo.png")).has_value());
    cache.setMemoryCostLimit(0);
    EXPECT_EQ(cache.memoryCostLimit(), 40'000'000);

    loaded = false;
    setImageWithURL(&view, url("/other.png"), placeholder, &view, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(zt::test::waitFor([&] { return loaded; }));
    const qint64 both = cache.diskSize();
    cache.setDiskSizeLimit(both - 1);
    EXPECT_LT(cache.diskSize(), both);
    EXPECT_GT(cache.diskSize(), 0);
    cache.setDiskSizeLimit(0);
}
