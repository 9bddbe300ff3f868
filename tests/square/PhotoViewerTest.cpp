// The full-screen photo viewer: opened from a feed card with the fade, on the tapped photo, with
// its dots; taps, double taps and swipes; the zoom limits of wide and tall pictures; saving to
// the album with a long press; and the detail's photo tap.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>

#include "core/Constant.h"
#include "core/model/ZTTopicItem.h"
#include "platform/foundation/Paths.h"
#include "platform/image/ImageCache.h"
#include "platform/image/PhotoAlbum.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "platform/ui/lists/ZoomedPicture.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "square/QVPhotoBrowserView.h"
#include "square/ZTImageBrower.h"
#include "square/ZTPhotoBrowerAnimater.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"
#include "tests/square/SquareTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pictures.h"

using zt::test::pageJson;
using zt::test::SquareTest;
using zt::test::TopicSample;

class PhotoViewerTest : public SquareTest {
protected:
    // A feed of a topic with four photos and one with a single photo.
    void openFeedWithPhotos(const QStringList& firstPhotos = {}, bool singleFirst = false) {
        TopicSample four;
        four.id = "1";
        four.photos = firstPhotos.isEmpty()
                          ? QStringList{photoUrl(1), photoUrl(2), photoUrl(3), photoUrl(4)}
                          : firstPhotos;
        TopicSample one;
        one.id = "2";
        one.photos = {photoUrl(5)};
        standin->script(
            "GetTopicList", 200,
            pageJson(1, 0,
                     singleFirst ? QList<TopicSample>{one, four} : QList<TopicSample>{four, one}));
        openFeed();
        ASSERT_TRUE(waitForRows(2));
        finishRefresh();
    }
    ZTImageBrower* viewer() const { return qobject_cast<ZTImageBrower*>(d->topViewController()); }
    // Taps photo i of the card in row `row` and lets the fade run.
    void openViewer(int row, int i) {
        auto* grid = cellAt(row)->topicItemView()->imagesCollectionView();
        d->tap(grid->cellForItem({0, i}));
        d->settle();
        ASSERT_NE(viewer(), nullptr);
        d->advance(ZTPhotoBrowerAnimater::kDurationMs);
    }
    QVPhotoBrowserView* page(int i) const { return viewer()->pages().value(i); }
    bool waitForLoaded(int i) {
        return d->waitFor([&] { return page(i)->hasLoadedImage(); });
    }
    QStringList album() const {
        return QDir(platform::photoAlbum::folder()).entryList(QDir::Files);
    }
    // The bytes the stand-in sends for an address, asked for apart from the application.
    QByteArray sentBytes(const QString& address) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
        d->waitFor([&] { return reply->isFinished(); });
        const QByteArray bytes = reply->readAll();
        delete reply;
        return bytes;
    }
};

TEST_F(PhotoViewerTest, OpensFadingOnTheTappedPhotoWithDotsAndASingleTapClosesAfterTheInterval) {
    openFeedWithPhotos();
    auto* grid = cellAt(0)->topicItemView()->imagesCollectionView();
    d->tap(grid->cellForItem({0, 2}));
    d->settle();
    ZTImageBrower* shown = viewer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->modalPresentationStyle(), platform::ViewController::PresentationStyle::Custom);
    EXPECT_EQ(shown->transitioningDelegate(), feed->photoBrowerAnimater());
    EXPECT_TRUE(feed->photoBrowerAnimater()->isPresented());
    EXPECT_EQ(platform::opacity(shown->view()), 0);
    d->advance(250);
    EXPECT_GT(platform::opacity(shown->view()), 0);
    EXPECT_LT(platform::opacity(shown->view()), 1);
    d->advance(250);
    EXPECT_EQ(platform::opacity(shown->view()), 1);
    EXPECT_EQ(shown->appearance(), platform::ViewController::Appearance::Appeared);

    EXPECT_EQ(shown->mainScrollView()->contentOffset(), QPointF(2 * 375, 0));
    EXPECT_EQ(shown->mainScrollView()->contentSize(), QSizeF(4 * 375, 667));
    // Only the page in sight and its neighbours are made.
    ASSERT_EQ(shown->pages().size(), 4);
    EXPECT_EQ(shown->pages()[0], nullptr);
    for (int i : {1, 2, 3}) EXPECT_NE(shown->pages()[i], nullptr) << i;
    platform::PageControl* dots = shown->pageControl();
    EXPECT_TRUE(dots->isVisible());
    EXPECT_EQ(dots->numberOfPages(), 4);
    EXPECT_EQ(dots->currentPage(), 2);
    EXPECT_EQ(dots->geometry(), QRect(0, 667 - 20 - 40, 375, 40));
    ASSERT_TRUE(waitForLoaded(2));
    d->renderWindow("square_photo_viewer");

    // A single tap waits out the double-tap interval, then the viewer fades out.
    QPointer<ZTImageBrower> gone(shown);
    d->tap(page(2)->scrollview());
    d->advance(platform::TapGesture::kMultiTapIntervalMs - 1);
    EXPECT_EQ(shown->appearance(), platform::ViewController::Appearance::Appeared);
    d->advance(1);
    EXPECT_FALSE(feed->photoBrowerAnimater()->isPresented());
    d->advance(ZTPhotoBrowerAnimater::kDurationMs);
    d->settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(d->topViewController(), feed);
}

TEST_F(PhotoViewerTest, OnePhotoHasNoDotsAndASwipeMovesTheDotsAndUnzoomsEveryPage) {
    openFeedWithPhotos({}, true);
    ASSERT_NO_FATAL_FAILURE(openViewer(0, 0));
    EXPECT_TRUE(viewer()->pageControl()->isHidden());
    viewer()->dismissViewController(false);
    d->settle();

    ASSERT_NO_FATAL_FAILURE(openViewer(1, 1));
    ASSERT_TRUE(waitForLoaded(2));
    // The next page zoomed earlier (a zoomed page in sight pans under the finger instead).
    page(2)->scrollview()->setZoomScale(2.0);
    d->swipe(QPoint(300, 300), QPoint(120, 300));
    EXPECT_EQ(viewer()->mainScrollView()->contentOffset(), QPointF(2 * 375, 0));
    EXPECT_EQ(viewer()->pageControl()->currentPage(), 2);
    EXPECT_EQ(page(2)->scrollview()->zoomScale(), 1.0);
    // The pages follow the pager: the first went, the last came.
    EXPECT_EQ(page(0), nullptr);
    for (int i : {1, 2, 3}) {
        ASSERT_NE(page(i), nullptr) << i;
        EXPECT_EQ(page(i)->geometry(), QRect(i * 375, 0, 375, 667));
        EXPECT_EQ(page(i)->scrollview()->zoomScale(), 1.0);
    }
    // Swiped back, the first page is made again with its own photo.
    d->swipe(QPoint(120, 300), QPoint(300, 300));
    d->swipe(QPoint(120, 300), QPoint(300, 300));
    EXPECT_EQ(viewer()->pageControl()->currentPage(), 0);
    ASSERT_NE(page(0), nullptr);
    EXPECT_EQ(page(3), nullptr);
    ASSERT_TRUE(waitForLoaded(0));
    EXPECT_NE(page(0)->imageview()->image().name(), "loading");
}

// From the keyboard: the photo in sight takes the focus and reads which one it is, Right and Left
// turn the pages (the dots follow, the focus goes on to the photo that came, no further than the
// ends), and Escape closes the viewer as a tap does.
TEST_F(PhotoViewerTest, TheArrowsTurnThePhotosAndEscapeClosesTheViewer) {
    openFeedWithPhotos();
    ASSERT_NO_FATAL_FAILURE(openViewer(0, 0));
    const auto place = [this] {
        QWidget* f = d->focused();
        return f ? QAccessible::queryAccessibleInterface(f)->text(QAccessible::Description)
                 : QStringLiteral("(no focus)");
    };
    EXPECT_EQ(d->focused(), page(0)->scrollview());
    EXPECT_EQ(place(), "1/4");
    const QList<QPair<Qt::Key, QString>> turns = {{Qt::Key_Right, "2/4"},
                                                  {Qt::Key_Right, "3/4"},
                                                  {Qt::Key_Left, "2/4"},
                                                  {Qt::Key_Left, "1/4"},
                                                  {Qt::Key_Left, "1/4"}};
    for (const auto& [key, expected] : turns) {
        d->press(key);
        EXPECT_EQ(place(), expected);
        EXPECT_EQ(viewer()->pageControl()->currentPage() + 1, expected.section('/', 0, 0).toInt());
    }
    QPointer<ZTImageBrower> gone(viewer());
    d->press(Qt::Key_Escape);
    d->advance(platform::TapGesture::kMultiTapIntervalMs + ZTPhotoBrowerAnimater::kDurationMs);
    d->settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(d->topViewController(), feed);
}

TEST_F(PhotoViewerTest, ADoubleTapZoomsOnlyALoadedPhotoToItsMaximumAndBack) {
    // The second photo is missing on the server: it never loads.
    openFeedWithPhotos({photoUrl(1), standin->baseUrl() + "/files/image?id=9999"});
    ASSERT_NO_FATAL_FAILURE(openViewer(0, 1));
    QVPhotoBrowserView* missing = page(1);
    d->waitFor([] { return false; }, 500);
    EXPECT_FALSE(missing->hasLoadedImage());
    EXPECT_EQ(missing->imageview()->image().name(), "loading");
    d->doubleTap(missing->scrollview());
    d->advance(400);
    EXPECT_EQ(missing->scrollview()->zoomScale(), 1.0);

    viewer()->mainScrollView()->setContentOffset({0, 0});
    QVPhotoBrowserView* loaded = page(0);
    ASSERT_TRUE(waitForLoaded(0));
    // 320 x 240 fitted to 375 wide: 281.25 high; maximum 667 / 281.25.
    EXPECT_NEAR(loaded->scrollview()->contentSizeAtScaleOne().height(), 281.25, 0.01);
    EXPECT_NEAR(loaded->scrollview()->maximumZoomScale(), 667 / 281.25, 1e-6);
    EXPECT_NEAR(loaded->scrollview()->minimumZoomScale(), 0.800000011920929, 1e-9);
    d->doubleTap(loaded->scrollview());
    d->advance(platform::ZoomScrollView::kZoomDurationMs);
    EXPECT_NEAR(loaded->scrollview()->zoomScale(), 667 / 281.25, 1e-6);
    EXPECT_EQ(viewer()->appearance(), platform::ViewController::Appearance::Appeared)
        << "a double tap does not close";
    d->doubleTap(loaded->scrollview());
    d->advance(platform::ZoomScrollView::kZoomDurationMs);
    EXPECT_EQ(loaded->scrollview()->zoomScale(), 1.0);
    d->advance(platform::TapGesture::kMultiTapIntervalMs);
    EXPECT_NE(viewer(), nullptr);
}

TEST(QVPhotoBrowserView, AWidePictureZoomsToFourTimesATallOneToOneAndAHalf) {
    zt::test::Driver d;
    auto* vc = new platform::ViewController();
    d.show(vc);
    struct Case {
        QSize picture;
        double fittedHeight;
        double maximum;
    };
    const QList<Case> cases = {
        {{1500, 667}, 166.75, 4.0}, {{300, 900}, 1125, 1.5}, {{375, 667}, 667, 1.5}};
    for (const Case& c : cases) {
        auto* page = new QVPhotoBrowserView(QRect(0, 0, 375, 667), vc->view());
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        page->imageview()->setImage(platform::Image(QPixmap::fromImage(picture)));
        page->adjustFrames();
        EXPECT_NEAR(page->scrollview()->contentSizeAtScaleOne().height(), c.fittedHeight, 1e-6);
        EXPECT_NEAR(page->scrollview()->maximumZoomScale(), c.maximum, 1e-9);
        EXPECT_EQ(page->scrollview()->zoomScale(), 1.0);
        delete page;
    }
}

TEST(QVPhotoBrowserView, StartsFromThePictureInMemoryShowsThePageSizeAndAPartWhenZoomed) {
    zt::test::Driver d;
    zt::test::LoopbackServer server;
    const QByteArray large =
        zt::test::solidPng(1500, 1000, QColor(90, 140, 200), QImage::Format_RGB32);
    server.server().Get("/large.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(large.toStdString(), "image/png");
    });
    server.start();
    const QUrl url(server.url("/large.png"));
    auto& cache = platform::ImageCache::shared();
    cache.clearMemory();
    // The card's thumbnail, already in memory.
    bool thumbnail = false;
    cache.load(url, QSizeF(120, 120), &cache,
               [&](const platform::Image& image, const auto&) { thumbnail = !image.isNull(); });
    ASSERT_TRUE(d.waitFor([&] { return thumbnail; }));

    auto* vc = new platform::ViewController();
    d.show(vc);
    auto* page = new QVPhotoBrowserView(QRect(0, 0, 375, 667), vc->view());
    page->setImageWithURL(url.toString(), Constant::loadingPlacehodlerImage());
    EXPECT_EQ(page->imageview()->image().pixmap().size(), QSize(180, 120)) << "the thumbnail";
    EXPECT_FALSE(page->hasLoadedImage());
    ASSERT_TRUE(d.waitFor([&] { return page->hasLoadedImage(); }));
    EXPECT_EQ(page->imageview()->image().pixmap().size(), QSize(375, 250)) << "the page's width";
    EXPECT_NEAR(page->scrollview()->contentSizeAtScaleOne().height(), 250, 1e-6);

    // At 2.0 the page shows 375 x 500 points of the 750 x 500 zoomed photo: its left half, at the
    // page's pixels, over the page-sized picture.
    page->scrollview()->setZoomScale(2.0);
    page->scrollview()->setContentOffset({0, 0});
    platform::ZoomedPicture* zoomed = page->zoomedPicture();
    ASSERT_TRUE(d.waitFor([&] { return zoomed->shownRegion() == QRect(0, 0, 750, 1000); }));
    EXPECT_EQ(zoomed->shownPixels(), QSize(375, 500));
    EXPECT_EQ(page->imageview()->detail().pixmap().size(), QSize(375, 500));
    EXPECT_EQ(page->imageview()->detailPart(), QRectF(0, 0, 0.5, 1));
    EXPECT_EQ(page->imageview()->image().pixmap().size(), QSize(375, 250));
    EXPECT_EQ(page->scrollview()->zoomScale(), 2.0) << "the zoom stays";
    page->scrollview()->setZoomScale(1.0);
    EXPECT_TRUE(zoomed->shownRegion().isEmpty());
    EXPECT_TRUE(page->imageview()->detail().isNull());
    EXPECT_EQ(page->imageview()->image().pixmap().size(), QSize(375, 250));
    EXPECT_EQ(server.requestCount(), 1u) << "the part is read from the bytes on disk";
}

namespace {
// A photo's quadrants as shown: red and green above, blue and yellow below, each with its number
// written small near its top left corner (sharp only where the photo is shown sharp).
const QColor kQuadrants[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220),
                             QColor(230, 220, 30)};

QImage quadrantPhoto(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(0, 0, w, h, kQuadrants[0]);
    p.fillRect(w, 0, size.width() - w, h, kQuadrants[1]);
    p.fillRect(0, h, w, size.height() - h, kQuadrants[2]);
    p.fillRect(w, h, size.width() - w, size.height() - h, kQuadrants[3]);
    QFont font;
    font.setPixelSize(std::max(8, size.height() / 30));
    p.setFont(font);
    p.setPen(Qt::white);
    for (int q = 0; q < 4; ++q)
        p.drawText(QRect(q % 2 * w + w / 8, q / 2 * h + h / 8, w * 3 / 4, h / 4), Qt::AlignLeft,
                   QStringLiteral("第%1块 quadrant %1").arg(q + 1));
    return image;
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}
}  // namespace

// Zoomed, a page decodes only the part of the photo in sight, at the pixels the screen shows it
// at: a camera's 12-megapixel photo, one the camera stored on its side (the part is cut where the
// picture stores it), and a small one the zoom shows past its own pixels (decoded at those, no
// more). A drag brings the part newly in sight, and of a quick run of views only the last is
// decoded after the one on its way; back at 1.0 the part is let go.
TEST(QVPhotoBrowserView, ZoomedItDecodesThePartInSightAtTheScreensPixelsAndAgainWhenDragged) {
    struct Case {
        const char* name;
        QSize shown;
        bool storedOnItsSide;
    };
    const QList<Case> cases = {{"camera photo", {4000, 3000}, false},
                               {"stored on its side", {3000, 4000}, true},
                               {"small photo", {600, 450}, false}};
    zt::test::Driver d;
    zt::test::LoopbackServer server;
    QList<QByteArray> photos;
    for (const Case& c : cases) {
        const QImage shown = quadrantPhoto(c.shown);
        photos << (c.storedOnItsSide ? zt::test::jpegWithOrientation(
                                           shown.transformed(QTransform().rotate(-90)), 6)
                                     : zt::test::encoded(shown, "JPEG"));
    }
    server.server().Get(
        R"(/photo/(\d+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
            res.set_content(photos[std::stoi(req.matches[1])].toStdString(), "image/jpeg");
        });
    server.start();
    auto* vc = new platform::ViewController();
    d.show(vc);

    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        auto* page = new QVPhotoBrowserView(QRect(0, 0, 375, 667), vc->view());
        page->show();
        page->setImageWithURL(server.url(QStringLiteral("/photo/%1.jpg").arg(i)),
                              Constant::loadingPlacehodlerImage());
        ASSERT_TRUE(d.waitFor([&] { return page->hasLoadedImage(); }));
        const QSize pagePicture = page->imageview()->image().pixmap().size();
        EXPECT_EQ(pagePicture.width(), 375);
        platform::ZoomScrollView* zoom = page->scrollview();
        platform::ZoomedPicture* zoomed = page->zoomedPicture();
        int decoded = 0;
        QObject::connect(zoomed, &platform::ZoomedPicture::regionShown, page, [&] { ++decoded; });

        // What the page shows now: the part in sight, as the screen's pixels show it.
        const auto expectThePartInSight = [&] {
            const QRect region = zoomed->shownRegion();
            const QSize pixels = zoomed->shownPixels();
            const QRectF frame = zoom->zoomViewFrame();
            const QRectF inSight = frame.intersected(QRectF(zoom->rect()));
            // The photo's pixels per point, across and down (the picture fills the zoomed view).
            const qreal across = c.shown.width() / frame.width();
            const qreal down = c.shown.height() / frame.height();
            EXPECT_NEAR(region.x(), (inSight.x() - frame.x()) * across, 1.0);
            EXPECT_NEAR(region.y(), (inSight.y() - frame.y()) * down, 1.0);
            EXPECT_NEAR(region.width(), inSight.width() * across, 2.0);
            EXPECT_NEAR(region.height(), inSight.height() * down, 2.0);
            // The page's pixels at most, never the photo's; and not past the part's own.
            const qreal ratio = page->devicePixelRatioF();
            EXPECT_LE(pixels.width(), 375 * ratio + 2);
            EXPECT_LE(pixels.height(), 667 * ratio + 2);
            EXPECT_NEAR(pixels.width(), std::min<qreal>(region.width(), inSight.width() * ratio),
                        2.0);
            EXPECT_NEAR(pixels.height(), std::min<qreal>(region.height(), inSight.height() * ratio),
                        2.0);
            // Drawn over the page-sized picture, where the part lies in the photo.
            const QImage detail = page->imageview()->detail().toImage();
            EXPECT_EQ(detail.size(), pixels);
            EXPECT_EQ(page->imageview()->image().pixmap().size(), pagePicture);
            const QRectF part = page->imageview()->detailPart();
            EXPECT_NEAR(part.x() * c.shown.width(), region.x(), 1e-6);
            EXPECT_NEAR(part.width() * c.shown.width(), region.width(), 1e-6);
            // Each quadrant in sight in its colour.
            int quadrantsInSight = 0;
            for (int q = 0; q < 4; ++q) {
                const QPoint centre((q % 2 * 2 + 1) * c.shown.width() / 4,
                                    (q / 2 * 2 + 1) * c.shown.height() / 4);
                if (!region.contains(centre)) continue;
                ++quadrantsInSight;
                const QPoint at((centre.x() - region.x()) * pixels.width() / region.width(),
                                (centre.y() - region.y()) * pixels.height() / region.height());
                EXPECT_TRUE(near(detail.pixelColor(at), kQuadrants[q]))
                    << "quadrant " << q << ": " << qPrintable(detail.pixelColor(at).name());
            }
            EXPECT_GT(quadrantsInSight, 0);
        };

        // Zoomed to the maximum, on the top left.
        zoom->setZoomScale(zoom->maximumZoomScale());
        zoom->setContentOffset({0, 0});
        ASSERT_TRUE(d.waitFor([&] {
            return !zoomed->shownRegion().isEmpty() && zoomed->shownRegion().topLeft() == QPoint();
        }));
        expectThePartInSight();
        if (i == 0) d.renderWindow("square_photo_viewer_zoomed");

        // Dragged to the bottom right.
        zoom->setContentOffset({1e6, 1e6});
        ASSERT_TRUE(d.waitFor([&] {
            return zoomed->shownRegion().bottomRight() ==
                   QPoint(c.shown.width() - 1, c.shown.height() - 1);
        }));
        expectThePartInSight();

        // Ten views in a row, back to the top left: the first is decoded, then only the last.
        const QPointF end = zoom->contentOffset();
        decoded = 0;
        for (int step = 1; step <= 10; ++step) zoom->setContentOffset(end * (1 - step / 10.0));
        ASSERT_TRUE(d.waitFor([&] {
            return !zoomed->shownRegion().isEmpty() && zoomed->shownRegion().topLeft() == QPoint();
        }));
        d.waitFor([] { return false; }, 200);
        EXPECT_LE(decoded, 2);
        expectThePartInSight();

        zoom->setZoomScale(1.0);
        EXPECT_TRUE(zoomed->shownRegion().isEmpty());
        EXPECT_TRUE(page->imageview()->detail().isNull());
        delete page;
    }
}

TEST_F(PhotoViewerTest, ALongPressSavesTheLoadedPhotoToTheAlbum) {
    QDir(platform::photoAlbum::folder()).removeRecursively();
    openFeedWithPhotos({photoUrl(1), standin->baseUrl() + "/files/image?id=9999"});
    ASSERT_NO_FATAL_FAILURE(openViewer(0, 0));
    ASSERT_TRUE(waitForLoaded(0));
    d->longPress(page(0)->scrollview());
    d->settle();
    ASSERT_NE(d->alert(), nullptr);
    EXPECT_TRUE(d->alert()->title().isEmpty());
    EXPECT_EQ(d->alert()->preferredStyle(), platform::AlertController::Style::ActionSheet);
    EXPECT_EQ(d->alert()->actionTitles(), (QStringList{"保存", "取消"}));
    d->renderWindow("square_photo_viewer_save_sheet");

    // "取消": nothing.
    ASSERT_TRUE(d->tapAlertAction("取消"));
    d->settle();
    EXPECT_FALSE(d->hudVisible());
    EXPECT_TRUE(album().isEmpty());

    // "保存": a new picture in the album, then the toast.
    d->longPress(page(0)->scrollview());
    d->settle();
    ASSERT_TRUE(d->tapAlertAction("保存"));
    ASSERT_TRUE(d->waitFor([&] { return d->hudVisible(); }));
    EXPECT_EQ(d->hudText(), "保存成功");
    ASSERT_EQ(album().size(), 1);
    EXPECT_FALSE(album().first().contains("image")) << "named here, not after the address";
    // The photo as it was sent (the stand-in's PNG), byte for byte, not the page's picture.
    EXPECT_TRUE(album().first().endsWith(".png"));
    QFile saved(QDir(platform::photoAlbum::folder()).filePath(album().first()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), sentBytes(photoUrl(1)));
    EXPECT_NE(viewer(), nullptr) << "the press did not close the viewer";

    // A photo that did not load: "没有图像", nothing written.
    d->advance(5000);
    viewer()->mainScrollView()->setContentOffset({375, 0});
    d->longPress(page(1)->scrollview());
    d->settle();
    ASSERT_TRUE(d->tapAlertAction("保存"));
    d->settle();
    EXPECT_EQ(d->hudText(), "没有图像");
    EXPECT_EQ(album().size(), 1);

    // An album that cannot be written: "保存失败".
    d->advance(5000);
    QDir(platform::photoAlbum::folder()).removeRecursively();
    QFile blocker(platform::photoAlbum::folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    viewer()->mainScrollView()->setContentOffset({0, 0});
    d->longPress(page(0)->scrollview());
    d->settle();
    ASSERT_TRUE(d->tapAlertAction("保存"));
    ASSERT_TRUE(d->waitFor([&] { return d->hudVisible() && d->hudText() == "保存失败"; }));
    QFile::remove(platform::photoAlbum::folder());
}

// The original's bytes come from the network when the disk no longer has them; a viewer closed
// meanwhile still leaves the photo in the album and says so.
TEST_F(PhotoViewerTest, ASaveAskedForFinishesAfterTheViewerHasClosed) {
    QDir(platform::photoAlbum::folder()).removeRecursively();
    openFeedWithPhotos();
    ASSERT_NO_FATAL_FAILURE(openViewer(0, 0));
    ASSERT_TRUE(waitForLoaded(0));
    ASSERT_TRUE(d->waitFor([] { return platform::ImageCache::shared().loadingCount() == 0; }));
    platform::ImageCache::shared().clearDisk();
    const int asked = standin->countOf("Image");
    standin->hold("Image");
    d->longPress(page(0)->scrollview());
    d->settle();
    ASSERT_TRUE(d->tapAlertAction("保存"));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Image") == asked + 1; }));

    QPointer<ZTImageBrower> gone(viewer());
    d->tap(page(0)->scrollview());
    d->advance(platform::TapGesture::kMultiTapIntervalMs);
    d->advance(ZTPhotoBrowerAnimater::kDurationMs);
    d->settle();
    ASSERT_TRUE(gone.isNull());

    standin->release("Image");
    ASSERT_TRUE(d->waitFor([&] { return d->hudVisible() && d->hudText() == "保存成功"; }));
    ASSERT_EQ(album().size(), 1);
    QFile saved(QDir(platform::photoAlbum::folder()).filePath(album().first()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), sentBytes(photoUrl(1)));
}

TEST_F(PhotoViewerTest, TheDetailsPhotoTapCrossDissolvesWithTheTabBarHidden) {
    TopicSample four;
    four.id = "25";
    four.photos = {photoUrl(1), photoUrl(2)};
    standin->script("GetTopicList", 200, pageJson(1, 0, {four}));
    const QJsonObject reply{
        {"Status", 0},
        {"Msg", ""},
        {"Topic", QJsonObject{{"TopicID", "25"},
                              {"Content", "两张照片"},
                              {"Time", "2026-12-14 13:55"},
                              {"IsLike", false},
                              {"IsComment", false},
                              {"ImagePath", QJsonArray{photoUrl(1), photoUrl(2)}}}},
        {"TopicAccount", QJsonObject{{"AccountID", "10002"},
                                     {"Nickname", "小雨"},
                                     {"AvatarUrl", ""},
                                     {"Gender", 2},
                                     {"SchoolName", "示例大学"},
                                     {"DepartmentName", "外国语学院"},
                                     {"ProfessionName", "英语"},
                                     {"Grade", "2014"}}},
        {"LikeAccountItems", QJsonArray()},
        {"CommentAccountItems", QJsonArray()},
    };
    standin->script("GetTopic", 200,
                    QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    auto* tabs = new platform::TabBarController();
    feed = new ZTSqaureController();
    nav = new platform::NavigationController(feed);
    tabs->setViewControllers({nav});
    d->show(tabs);
    d->settle();
    ASSERT_TRUE(waitForRows(1));
    finishRefresh();
    d->tap(cellAt(0)->topicItemView()->contentLabel());
    d->settle();
    auto* detail = qobject_cast<ZTSquareDetailController*>(d->topViewController());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(d->waitFor([&] { return detail->topicDetail() != nullptr; }));
    d->advance(500);
    auto* grid = detail->topicItemView()->imagesCollectionView();
    ASSERT_NE(grid->cellForItem({0, 1}), nullptr);
    d->tap(grid->cellForItem({0, 1}));
    d->settle();
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->modalTransitionStyle(),
              platform::ViewController::ModalTransitionStyle::CrossDissolve);
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_EQ(platform::opacity(viewer()->view()), 0);
    d->advance(platform::ViewController::kCrossDissolveMs);
    EXPECT_EQ(platform::opacity(viewer()->view()), 1);
    EXPECT_EQ(viewer()->mainScrollView()->contentOffset(), QPointF(375, 0));
}
