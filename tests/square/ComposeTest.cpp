// Posting a topic: the feed's camera button (sheet, album photos with the converting display,
// the long press for text only), the compose screen's grid with its add item and height, the
// preview with its deletes, and the "Topic" post as it reaches the stand-in.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <cmath>

#include "core/Constant.h"
#include "core/model/ZTTopicItem.h"
#include "core/ui/ZTAlbumPicker.h"
#include "core/ui/ZTErrorViewController.h"
#include "core/ui/ZTFetchImageController.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "platform/ui/pickers/ImagePickerController.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/NavigationController.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareImageBrower.h"
#include "square/ZTSquareSendTopicController.h"
#include "tests/square/SquareTestSupport.h"
#include "tests/support/Pictures.h"

using zt::test::SquareTest;

namespace {

// Nine distinct fill colours indexed modulo the list size, so photo i and picture i get kColors[i
// % 9]; nine photos, the grid's limit, never share a colour, and later checks tell photos apart
// after deletes by reading a colour back.
const QList<QColor> kColors = {QColor(3, 169, 245),  QColor(240, 120, 60), QColor(90, 180, 90),
                               QColor(200, 60, 160), QColor(250, 200, 40), QColor(60, 60, 60),
                               QColor(120, 90, 220), QColor(20, 150, 140), QColor(230, 70, 70)};

// n photos in the user's Pictures folder, oldest first.
void makePictures(int n) {
    // Removing the folder first means a test sees exactly the n pictures made here and none left
    // by an earlier test.
    const QString dir = platform::paths::picturesDir();
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    for (int i = 0; i < n; ++i) {
        // Widths grow by 40 per index (p0 is 400 wide, p3 is 520), so no two pictures have the
        // same size.
        QImage image(400 + 40 * i, 300, QImage::Format_RGB32);
        image.fill(kColors[i % kColors.size()]);
        const QString path = QString("%1/p%2.png").arg(dir).arg(i);
        image.save(path);
        QFile f(path);
        // QFileDevice::setFileTime works only on an open file, so the file is reopened after
        // saving before its time is set.
        f.open(QIODevice::ReadWrite);
        // Modification times are 60 seconds apart in index order, which makes p0 the oldest and
        // the last index the newest.
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + i * 60),
                      QFileDevice::FileModificationTime);
    }
}

// A uniform 300x200 fill in kColors[i % 9], so any pixel of the result identifies which photo it
// is.
ZTFetchImage photo(int i) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(kColors[i % kColors.size()]);
    return ZTFetchImage(std::nullopt, platform::Image(QPixmap::fromImage(image)));
}

// Pixel (1, 1) is enough because every test image is a single flat colour; the test's 640x480
// camera shot is read the same way.
QColor colorOf(const ZTFetchImage& image) {
    return image.oringalImage.toImage().pixelColor(1, 1);
}

// Height of the compose grid for a number of photos: the add item takes a slot, giving
// ceil((photos + 1) / 3) rows of 10 plus a quarter of the screen width each. On a 375-wide screen,
// 3 photos give 4 items, 2 rows and 2 * 103.75 = 207.5; 0 photos give 1 row (103.75); 9 photos
// give 10 items, 4 rows and 415.
double rowsHeight(int photos) {
    const double rows = std::ceil((photos + 1) / 3.0);
    return rows * (10 + Constant::screenWidth() * 0.25);
}

}  // namespace

// Square-feed fixture for the compose flow: it resets the album picker's maximum flag, gives the
// navigation bar the application's themed look for the renders, and adds helpers that reach the
// compose screen, the album and the preview overlay through the top view controller.
class ComposeTest : public SquareTest {
protected:
    void SetUp() override {
        SquareTest::SetUp();
        // Reset before each test, ahead of any screen opening, so no earlier test's setting
        // carries over into this one.
        ZTAlbumPicker::resetMaximumFlag();
        // The application's bar look, so the renders show white items on the theme colour.
        saved_ = platform::NavigationBar::appearance();
        // appearance() returns a reference that every bar reads, so these writes reach each bar
        // the test opens; saved_ was copied first so TearDown can put it back.
        platform::NavigationBar::appearance().backgroundImage =
            platform::Image::withColor(Constant::themeColor());
        platform::NavigationBar::appearance().titleColor = Qt::white;
        platform::NavigationBar::appearance().tintColor = Qt::white;
    }
    void TearDown() override {
        // Restored before the base TearDown, in the reverse order of SetUp.
        platform::NavigationBar::appearance() = saved_;
        SquareTest::TearDown();
    }
    platform::NavigationBar::Appearance saved_;
    // The qobject_cast yields nullptr whenever the top screen is something else, which is how
    // tests check that compose has not opened yet or has closed.
    ZTSquareSendTopicController* compose() const {
        return qobject_cast<ZTSquareSendTopicController*>(d->topViewController());
    }
    // The feed, refreshed and at rest.
    void openRestingFeed() {
        // Waiting for ten rows and then finishing the refresh leaves the feed idle, so later taps
        // meet no pending refresh.
        openFeed();
        ASSERT_TRUE(waitForRows(10));
        finishRefresh();
    }
    // The compose screen in photo mode with n photos, presented by the feed as it does.
    void openCompose(int n) {
        // Skips the sheet and the album: the generated photos go straight into the same
        // finish-select callback that the feed's picker ends in. With n = 0 the screen still opens
        // in photo mode, showing only the add item.
        openRestingFeed();
        QList<ZTFetchImage> photos;
        for (int i = 0; i < n; ++i) photos << photo(i);
        feed->fetchImageControllerFinishSelect(photos);
        d->settle();
        ASSERT_NE(compose(), nullptr);
        // The first settle presents the screen and the second lets the thumbnails land, so callers
        // can count them right away.
        d->settle();  // thumbnails arrive on the next turn
    }
    // nullptr when the top screen is not the asset picker.
    platform::AssetPickerController* album() const {
        return qobject_cast<platform::AssetPickerController*>(d->topViewController());
    }
    // Taps the first n photos once they are listed, and waits until each is read.
    void tapAlbumPhotos(int n) {
        // Item frames are only meaningful once the grid is listed, so the helper waits before it
        // taps any centres.
        ASSERT_TRUE(d->waitFor([this] { return album()->isListed(); }));
        for (int i = 0; i < n; ++i) {
            const QPointF c = album()->gridView()->frameForItem({0, i}).center();
            d->tapAt(album()->gridView()->mapTo(d->window(), c.toPoint()));
        }
        // Taps beyond the picker's maximum are still made; the wait covers only the first n items,
        // so a test can check how many were actually kept.
        ASSERT_TRUE(d->waitFor([this, n] {
            for (int i = 0; i < n; ++i)
                if (album()->isReading(i)) return false;
            return true;
        }));
    }
    // Collects only the image views visible inside photo cells 0 to images().size() - 1. This
    // leaves out the add item's cell and skips any cell that has not been created.
    QList<platform::ImageView*> thumbnails() const {
        QList<platform::ImageView*> out;
        for (int i = 0; i < compose()->images().size(); ++i) {
            auto* cell = compose()->imageCollectionView()->cellForItem({0, i});
            if (!cell) continue;
            for (auto* v : cell->contentView()->findChildren<platform::ImageView*>())
                if (v->isVisibleTo(cell)) out << v;
        }
        return out;
    }
    // nullptr when no preview overlay is in the widget tree, which tests check after deletes and
    // closing taps.
    ZTSquareImageBrower* preview() const { return d->find<ZTSquareImageBrower>(); }
    // The grid's item i as a person taps it.
    void tapGridItem(int i) {
        // Index images().size() would be the add item, since it always follows the photos.
        d->tap(compose()->imageCollectionView()->cellForItem({0, i}));
        d->settle();
    }
    // The button is found by its object name and the first match is tapped; if none is found,
    // ADD_FAILURE records it without stopping the test.
    void tapVisibleDelete() {
        for (auto* b : d->findAll<platform::Button>())
            if (b->objectName() == "previewDeleteButton") return d->tap(b);
        ADD_FAILURE() << "no delete button in sight";
    }
};

// Follows the whole photo path from the feed: the camera button's sheet, the album limited to 9,
// three picks, then a one-second converting display before the compose screen appears.
TEST_F(ComposeTest, TheCameraSheetThenThreeAlbumPhotosOpenTheComposeScreenOneSecondLater) {
    makePictures(4);
    openRestingFeed();
    ASSERT_NE(feed->cameraButton(), nullptr);
    EXPECT_TRUE(feed->cameraButton()->isVisible()) << "in the navigation bar";
    // Its picture keeps off the bar's right edge as the bar's own items do.
    const QRectF picture = feed->cameraButton()->imageRect().translated(
        feed->cameraButton()->mapTo(d->window(), QPoint(0, 0)));
    // The image's right edge, in window coordinates, must stay at least 8 px inside the window.
    EXPECT_LE(picture.right(), d->window()->width() - 8);
    d->tap(feed->cameraButton());
    d->settle();
    ASSERT_NE(d->alert(), nullptr);
    EXPECT_EQ(d->alert()->actionTitles(), (QStringList{"拍照", "从手机相册选择", "取消"}));
    ASSERT_TRUE(d->tapAlertAction("从手机相册选择"));
    d->settle();
    ASSERT_NE(album(), nullptr);
    // The feed has no photos yet, so the full nine are offered.
    EXPECT_EQ(album()->maximumNumberOfSelection(), 9);
    EXPECT_EQ(album()->presentingViewController(), nav) << "the feed's navigation presents it";
    tapAlbumPhotos(3);
    ASSERT_TRUE(d->tap("完成(3)"));
    d->settle();
    EXPECT_TRUE(d->hudVisible());
    EXPECT_EQ(d->hudText(), "处理中....");
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Progress);
    // The display lasts one second: at 999 ms there is still no compose screen, and the last
    // millisecond brings it.
    d->advance(999);
    EXPECT_EQ(compose(), nullptr);
    d->advance(1);
    d->settle();
    ASSERT_NE(compose(), nullptr);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(compose()->type(), ZTSquareSendTopicController::Photos);
    // A stack of exactly one shows that the compose screen was presented inside a new navigation
    // controller rather than pushed onto the feed's.
    EXPECT_EQ(compose()->navigationController()->viewControllers().size(), 1)
        << "the root of a navigation controller of its own";
    EXPECT_EQ(compose()->images().size(), 3);
    EXPECT_EQ(thumbnails().size(), 3);
    for (auto* t : thumbnails()) EXPECT_FALSE(t->image().isNull());
    EXPECT_TRUE(compose()->addImageButton()->isVisible());
    // The add item sits in cell 3, right after the three photos in cells 0 to 2.
    EXPECT_EQ(compose()->addImageButton()->parentWidget(),
              compose()->imageCollectionView()->cellForItem({0, 3})->contentView());
    // Three photos plus the add item make four items, so two rows.
    EXPECT_NEAR(compose()->imageCollectionView()->height(), rowsHeight(3), 1);
    EXPECT_NE(d->find("这一刻的想法..."), nullptr);
    // A screen reader hears the field by what it asks for.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(compose()->topicContentTextView())
                  ->text(QAccessible::Name),
              "这一刻的想法...");
    EXPECT_NE(d->find("返回"), nullptr);
    EXPECT_NE(d->find("发送"), nullptr);
    d->renderWindow("square_compose_3_photos");
}

// A picture the reader refuses is refused in the album with a short message: the topic goes
// out with the readable photo only, never with an empty part.
TEST_F(ComposeTest, AnAlbumPictureTheReaderRefusesIsNeverPostedEmpty) {
    // With one readable picture and whatever writeUnreadablePictures adds, the album lists three
    // assets; only p0.png can be read.
    makePictures(1);
    zt::test::writeUnreadablePictures(platform::paths::picturesDir());
    openRestingFeed();
    d->tap(feed->cameraButton());
    d->settle();
    ASSERT_TRUE(d->tapAlertAction("从手机相册选择"));
    d->settle();
    ASSERT_NE(album(), nullptr);
    ASSERT_TRUE(d->waitFor([this] { return album()->isListed(); }));
    ASSERT_EQ(album()->assets().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const bool readable = album()->assets()[i].path().endsWith("/p0.png");
        // The HUD is cleared before each tap, so the check below sees only what this tap raised.
        platform::ProgressHUD::shared().dismiss();
        const QPointF c = album()->gridView()->frameForItem({0, i}).center();
        d->tapAt(album()->gridView()->mapTo(d->window(), c.toPoint()));
        ASSERT_TRUE(d->waitFor([this, i] { return !album()->isReading(i); }));
        d->settle();
        // The message is visible exactly when the asset is unreadable: it must appear for the two
        // refused files and never for p0.
        EXPECT_EQ(d->hudVisible() && d->hudText() == "无法读取这张照片", !readable) << i;
    }
    EXPECT_EQ(album()->selectedCount(), 1);
    ASSERT_TRUE(d->tap("完成(1)"));
    // The feed's one-second converting display again, then compose opens with the one accepted
    // photo.
    d->advance(1000);
    d->settle();
    ASSERT_NE(compose(), nullptr);
    EXPECT_EQ(compose()->images().size(), 1);
    standin->script("Topic", 200, R"({"Status":0,"Msg":""})");
    ASSERT_TRUE(d->tap("发送"));
    ASSERT_TRUE(waitForRequests("Topic", 1));
    const QJsonArray files = standin->requests("Topic").first().toObject()["files"].toArray();
    ASSERT_EQ(files.size(), 1);
    // A size above zero shows the posted part carries real image bytes.
    EXPECT_GT(files[0].toObject()["size"].toInt(), 0);
    ASSERT_TRUE(d->waitFor([&] { return compose() == nullptr; }));
}

// The press length decides the path: 900 ms still counts as a tap and opens the sheet, while a
// full 1000 ms opens the text-only screen.
TEST_F(ComposeTest, ALongPressOfOneSecondOpensTextOnlyAShorterPressTheSheet) {
    openRestingFeed();
    d->longPress(feed->cameraButton(), 900);
    d->settle();
    ASSERT_NE(d->alert(), nullptr) << "under a second: a tap";
    ASSERT_TRUE(d->tapAlertAction("取消"));
    d->settle();

    d->longPress(feed->cameraButton(), 1000);
    d->settle();
    EXPECT_EQ(d->alert(), nullptr);
    ASSERT_NE(compose(), nullptr);
    EXPECT_EQ(compose()->type(), ZTSquareSendTopicController::TextOnly);
    EXPECT_EQ(compose()->imageCollectionView(), nullptr);
    EXPECT_EQ(compose()->addImageButton(), nullptr);
    // The text-only layout has no grid: the background ends at 130, and the text view is inset 15
    // on each side (375 - 30 = 345) with a height of 100.
    EXPECT_EQ(compose()->backgroundView()->geometry(), QRect(0, 0, 375, 130));
    EXPECT_EQ(compose()->topicContentTextView()->geometry(), QRect(15, 0, 345, 100));
    // The long press leaves the camera button usable once compose closes.
    EXPECT_TRUE(feed->cameraButton()->isEnabled());
    d->renderWindow("square_compose_text_only");

    // A drag over the screen puts the keyboard away.
    d->tap(compose()->topicContentTextView());
    ASSERT_TRUE(compose()->topicContentTextView()->isFirstResponder());
    // An upward drag on empty space ends editing.
    d->swipe(QPoint(180, 400), QPoint(180, 250));
    EXPECT_FALSE(compose()->topicContentTextView()->isFirstResponder());

    // "返回" drops it all.
    ASSERT_TRUE(d->tap("返回"));
    // Going back returns straight to the feed with nothing posted.
    d->settle();
    EXPECT_EQ(d->topViewController(), feed);
}

// Photo mode with zero photos shows just the add item, and the background is the 100 text height,
// 10, the grid and 15: 100 + 10 + 103.75 + 15 = 228.75.
TEST_F(ComposeTest, TheGridGrowsAndShrinksByRowsOfThreeWithTheAddItemCounted) {
    openCompose(0);
    d->renderWindow("square_compose_0_photos");
    EXPECT_EQ(compose()->imageCollectionView()->numberOfItems(0), 1);
    EXPECT_NEAR(compose()->imageCollectionView()->height(), rowsHeight(0), 1);
    // Background height follows the grid, so it changes whenever the row count does.
    EXPECT_NEAR(compose()->backgroundView()->height(), 100 + 10 + rowsHeight(0) + 15, 1);
    // Adds of 2, 1, 5 and 1 photos, then deletes back down.
    for (const int add : {2, 1, 5, 1}) {
        // Counts reach 2, 3, 8 and 9, for 1, 2, 3 and 4 rows. Photo indices continue from the
        // current count, so each new photo gets its own colour.
        QList<ZTFetchImage> more;
        for (int i = 0; i < add; ++i) more << photo(int(compose()->images().size()) + i);
        compose()->fetchImageControllerFinishSelect(more);
        d->settle();
        const int n = int(compose()->images().size());
        // The stored height must match exactly; the laid-out view is allowed 1 px of rounding.
        EXPECT_EQ(compose()->imageCollectionViewHeight(), rowsHeight(n)) << n;
        EXPECT_NEAR(compose()->imageCollectionView()->height(), rowsHeight(n), 1) << n;
        EXPECT_EQ(compose()->imageCollectionView()->numberOfItems(0), n + 1);
    }
    ASSERT_EQ(compose()->images().size(), 9);
    // Nine photos plus the add item make ten items, so four rows: 4 * 103.75 = 415.
    EXPECT_NEAR(compose()->imageCollectionView()->height(), 4 * (10 + 375 * 0.25), 1);
    d->renderWindow("square_compose_9_photos");
    // With nine, the add item only tells so.
    d->tap(compose()->addImageButton());
    d->settle();
    // At the limit, the add item shows a HUD message instead of the sheet.
    EXPECT_EQ(d->alert(), nullptr);
    EXPECT_EQ(d->hudText(), "最多只能发送9张");
    // Deleting from index 0 down to 8, 3, 2 and 0 photos gives 3, 2, 1 and 1 rows; even at zero,
    // one row remains for the add item.
    for (const int n : {8, 3, 2, 0}) {
        while (compose()->images().size() > n)
            compose()->squareImageBrowerDeleteButtionClickWithIndex(0);
        d->settle();
        EXPECT_NEAR(compose()->imageCollectionView()->height(), rowsHeight(n), 1) << n;
        EXPECT_EQ(compose()->imageCollectionView()->numberOfItems(0), n + 1);
    }
    EXPECT_TRUE(compose()->addImageButton()->isVisible());
}

// The add item on a screen that already holds seven offers the album only 9 - 7 = 2 picks, and
// delivers them after the same one-second delay but without a HUD.
TEST_F(ComposeTest, TheAddItemAsksForWhatIsLeftAlbumPhotosArriveWithoutTheConvertingDisplay) {
    makePictures(4);
    openCompose(7);
    d->tap(compose()->addImageButton());
    d->settle();
    ASSERT_NE(d->alert(), nullptr);
    EXPECT_EQ(d->alert()->actionTitles(), (QStringList{"拍照", "从手机相册选择", "取消"}));
    ASSERT_TRUE(d->tapAlertAction("从手机相册选择"));
    d->settle();
    ASSERT_NE(album(), nullptr);
    // The album's maximum is nine minus the photos already on the screen.
    EXPECT_EQ(album()->maximumNumberOfSelection(), 2);
    tapAlbumPhotos(3);
    // The third tap is refused, so two stay selected.
    EXPECT_EQ(album()->selectedCount(), 2);
    ASSERT_TRUE(d->tap("完成(2)"));
    d->settle();
    EXPECT_FALSE(d->hudVisible()) << "no converting display on this screen";
    // The photos arrive only after the full second, although nothing is shown during it.
    d->advance(999);
    EXPECT_EQ(compose()->images().size(), 7);
    d->advance(1);
    d->settle();
    EXPECT_EQ(compose()->images().size(), 9);
    EXPECT_EQ(thumbnails().size(), 9);
    EXPECT_NEAR(compose()->imageCollectionView()->height(), rowsHeight(9), 1);
}

TEST_F(ComposeTest, TheCameraAddsExactlyOnePhotoOnceItsScreenHasClosed) {
    openCompose(7);
    // This machine has no camera: the camera screen is made and driven by hand.
    auto* camera = new platform::ImagePickerController();
    // With the compose screen's fetch controller as its delegate, a delivered photo goes down the
    // same path as a real camera's.
    camera->setDelegate(compose()->fetchImageController());
    // The dispatch call presents the camera screen on top, as the sheet's camera option would.
    compose()->fetchImageControllerPickerDispath(camera);
    d->settle();
    ASSERT_EQ(d->topViewController(), camera);
    QImage shot(640, 480, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    camera->deliverPhoto(platform::Image(QPixmap::fromImage(shot)));
    d->settle();
    ASSERT_NE(compose(), nullptr);
    EXPECT_EQ(compose()->images().size(), 8);
    // The shot is appended after the seven, so the last image has its colour.
    EXPECT_EQ(colorOf(compose()->images().last()), QColor(Qt::darkCyan));
}

// The preview pages sideways, one full screen width (375) per page, and deleting in it updates the
// compose screen's list, keeping both lists in the same order.
TEST_F(ComposeTest, ThePreviewOpensOnTheTappedPhotoAndItsDeletesReachTheGrid) {
    openCompose(5);
    tapGridItem(2);
    QPointer<ZTSquareImageBrower> overlay = preview();
    ASSERT_FALSE(overlay.isNull());
    // Parented to the navigation controller's view, so it covers the bar as well as the full
    // 375x667 screen.
    EXPECT_EQ(overlay->parentWidget(), compose()->navigationController()->view())
        << "over the bar too";
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 375, 667));
    // Opening on item 2 scrolls to page 2, at 2 * 375.
    EXPECT_EQ(overlay->imageBrower()->contentOffset(), QPointF(2 * 375, 0));
    ASSERT_NE(overlay->pageControler(), nullptr);
    EXPECT_EQ(overlay->pageControler()->numberOfPages(), 5);
    EXPECT_EQ(overlay->pageControler()->currentPage(), 2);
    auto* page = static_cast<ZTSquareImageBrowerCell*>(overlay->imageBrower()->cellForItem({0, 2}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->imageView()->image().toImage().pixelColor(1, 1), kColors[2]);
    EXPECT_TRUE(page->deleteButton()->isVisible());
    // The delete button's top-right corner sits 20 px in from the right edge (375 - 20 - 1 = 354)
    // and 50 down.
    EXPECT_EQ(page->deleteButton()->geometry().topRight(), QPoint(375 - 20 - 1, 50));
    d->renderWindow("square_compose_preview");

    // Delete page 3 of 5: the grid loses the same photo, the preview stays with four.
    tapVisibleDelete();
    d->settle();
    ASSERT_FALSE(overlay.isNull());
    // Deleting page index 2 removes kColors[2] from both lists, leaving colours 0, 1, 3 and 4 in
    // that order.
    EXPECT_EQ(overlay->images().size(), 4);
    EXPECT_EQ(overlay->pageControler()->numberOfPages(), 4);
    ASSERT_EQ(compose()->images().size(), 4);
    const QList<QColor> left = {kColors[0], kColors[1], kColors[3], kColors[4]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(colorOf(compose()->images()[i]), left[i]);
        EXPECT_EQ(colorOf(overlay->images()[i]), left[i]) << "both lists stay equal";
    }
    // Four photos plus the add item give five items in two rows.
    EXPECT_EQ(compose()->imageCollectionView()->numberOfItems(0), 5);
    EXPECT_NEAR(compose()->imageCollectionView()->height(), rowsHeight(4), 1);

    // Swipe to the last page and delete it: the new last page shows.
    d->swipe(QPoint(300, 300), QPoint(100, 300));
    // A right-to-left swipe moves one page on, to index 3, the last of four.
    EXPECT_EQ(overlay->imageBrower()->contentOffset(), QPointF(3 * 375, 0));
    EXPECT_EQ(overlay->pageControler()->currentPage(), 3);
    tapVisibleDelete();
    d->settle();
    // Deleting the last page moves back to the new last one, at index 2.
    EXPECT_EQ(overlay->imageBrower()->contentOffset(), QPointF(2 * 375, 0));
    EXPECT_EQ(overlay->pageControler()->currentPage(), 2);

    // A tap closes it.
    d->tap(overlay->imageBrower());
    d->settle();
    // QPointer turns null when the overlay is destroyed, which proves the tap closed it rather
    // than hiding it.
    EXPECT_TRUE(overlay.isNull());
    EXPECT_EQ(compose()->images().size(), 3);
}

// The page control depends on how the preview opened: it keeps a single dot after deletes bring it
// down to one page, but it is absent when the preview opens on a lone photo.
TEST_F(ComposeTest, DeletingDownToOnePageThenTheLastClosesThePreview) {
    openCompose(2);
    tapGridItem(0);
    QPointer<ZTSquareImageBrower> overlay = preview();
    ASSERT_FALSE(overlay.isNull());
    tapVisibleDelete();
    d->settle();
    ASSERT_FALSE(overlay.isNull());
    // Deleting page 0 of two leaves the second photo, kColors[1], as the only one.
    EXPECT_EQ(overlay->pageControler()->numberOfPages(), 1) << "a single dot";
    EXPECT_EQ(colorOf(compose()->images()[0]), kColors[1]);
    d->tap(overlay->imageBrower());
    d->settle();
    ASSERT_TRUE(overlay.isNull());

    // Opened on the one photo left: no dots; its delete closes it and leaves the add item.
    tapGridItem(0);
    overlay = preview();
    ASSERT_FALSE(overlay.isNull());
    // Opened on one photo, the preview has no page control at all.
    EXPECT_EQ(overlay->pageControler(), nullptr);
    tapVisibleDelete();
    d->settle();
    EXPECT_TRUE(overlay.isNull());
    EXPECT_TRUE(compose()->images().isEmpty());
    EXPECT_EQ(compose()->imageCollectionView()->numberOfItems(0), 1);
    EXPECT_TRUE(compose()->addImageButton()->isVisible());
}

// The send is posted once, in grid order, and the feed reloads page 1 after the screen closes.
TEST_F(ComposeTest, SendPostsTextAndPhotosInGridOrderOnceThenClosesAndTheFeedRefreshes) {
    openCompose(3);
    d->type(compose()->topicContentTextView(), "周末去爬山");
    const int pagesBefore = standin->countOf("GetTopicList");
    // hold keeps the reply back until release, so the HUD and the extra taps can be checked while
    // the post is still pending.
    standin->hold("Topic", 200, R"({"Status":0,"Msg":"发布成功"})");
    ASSERT_TRUE(d->tap("发送"));
    d->settle();
    EXPECT_TRUE(d->hudVisible());
    EXPECT_EQ(d->hudText(), "发送中");
    EXPECT_FALSE(compose()->topicContentTextView()->isFirstResponder()) << "editing ended";
    // The progress display takes the second tap; another screen's toast in its place (the feed's
    // failed refresh) does not let a third one through.
    d->tap("发送");
    // The HUD swallows this second tap.
    d->settle();
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    d->tap("发送");
    d->settle();
    // Advancing by the toast's own duration lets it expire before the reply is released, so the
    // count below covers every tap.
    d->advance(platform::ProgressHUD::displayDurationMs(QStringLiteral("服务器开小差了···")));
    standin->release("Topic");
    ASSERT_TRUE(waitForRequests("Topic", 1));
    ASSERT_TRUE(d->waitFor([&] { return compose() == nullptr; }));
    // Three taps led to a single Topic request.
    EXPECT_EQ(standin->countOf("Topic"), 1);
    const QJsonObject post = standin->requests("Topic").first().toObject();
    EXPECT_EQ(post["method"].toString(), "POST");
    EXPECT_EQ(post["form"].toObject()["Content"].toString(), "周末去爬山");
    const QJsonArray files = post["files"].toArray();
    ASSERT_EQ(files.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject f = files[i].toObject();
        EXPECT_EQ(f["name"].toString(), "Images");
        // File parts are numbered 0 to 2 in the order the grid shows them.
        EXPECT_EQ(f["filename"].toString(), QString("quintavelo%1d.jpeg").arg(i));
        EXPECT_EQ(f["contentType"].toString(), "image/jpeg");
    }
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(d->topViewController(), feed);
    // After closing, the feed refreshes page 1.
    ASSERT_TRUE(waitForRequests("GetTopicList", pagesBefore + 1));
    // The refresh after closing asks for the first page.
    EXPECT_EQ(askedPages().last(), 1);
}

// No reply is scripted here, so the standin's own handling stores the post; the test then waits
// until the feed's first item shows the typed text and its two image paths.
TEST_F(ComposeTest, TheRealPostReachesTheStandInWithItsPhotosAndTopsTheFeed) {
    openCompose(2);
    d->type(compose()->topicContentTextView(), "Topic with two photos");
    ASSERT_TRUE(d->tap("发送"));
    ASSERT_TRUE(d->waitFor([&] { return compose() == nullptr; }));
    ASSERT_TRUE(d->waitFor([&] {
        return !feed->topicItems().isEmpty() &&
               feed->topicItems().first()->content == "Topic with two photos";
    }));
    EXPECT_EQ(feed->topicItems().first()->imagePath.size(), 2) << "stored and served";
}

// From the keyboard alone: the camera button's sheet, its album, two photos picked with Space and
// Return (each photo a stop of its own), and "完成(2)".
TEST_F(ComposeTest, AlbumPhotosArePickedFromTheKeyboard) {
    // Keyboard only: Shift+Tab reaches the camera button, Return opens the sheet, Tab moves
    // through the sheet and the album, and Space or Return picks a photo.
    makePictures(4);
    openRestingFeed();
    // Presses Tab up to 40 times until the predicate matches the focused widget; false means it
    // was never reached.
    const auto tabTo = [this](const std::function<bool(QWidget*)>& reached) {
        for (int i = 0; i < 40; ++i) {
            if (reached(d->focused())) return true;
            d->press(Qt::Key_Tab);
        }
        return false;
    };
    // Turns a widget into an equality predicate for tabTo.
    const auto is = [](QWidget* target) { return [target](QWidget* w) { return w == target; }; };
    // Focus starts on the feed's title, and one step back lands on the camera button.
    d->press(Qt::Key_Tab, Qt::ShiftModifier);  // from the feed's title back to its bar
    ASSERT_EQ(d->focused(), feed->cameraButton());
    d->press(Qt::Key_Return);
    d->settle();
    ASSERT_NE(d->alert(), nullptr);
    ASSERT_TRUE(tabTo(is(d->find("从手机相册选择"))));
    d->press(Qt::Key_Return);
    d->settle();
    ASSERT_NE(album(), nullptr);
    // A cell for item 3 means all four pictures have cells that focus can reach.
    ASSERT_TRUE(d->waitFor([&] { return album()->gridView()->cellForItem({0, 3}) != nullptr; }));
    ASSERT_TRUE(d->waitFor([this] { return album()->isListed(); }));
    // Shadows the file's photo() in this test; it matches the focused widget against album cell i.
    const auto photo = [this](int i) {
        return [this, i](QWidget* w) { return w == album()->gridView()->cellForItem({0, i}); };
    };
    ASSERT_TRUE(tabTo(photo(1)));
    d->press(Qt::Key_Space);
    ASSERT_TRUE(d->waitFor([this] { return !album()->isReading(1); }));
    ASSERT_TRUE(tabTo(photo(3)));
    d->press(Qt::Key_Return);
    ASSERT_TRUE(d->waitFor([this] { return !album()->isReading(3); }));
    EXPECT_EQ(album()->selectedCount(), 2);
    EXPECT_TRUE(album()->gridView()->cellForItem({0, 3})->isSelected());
    // Each photo reads as a check box, a picked one checked (a screen reader says each change).
    for (const auto& [item, picked] : {std::pair{3, true}, std::pair{2, false}}) {
        // Item 3 is picked and item 2 is not, and both must report the CheckBox role.
        QAccessibleInterface* cell =
            QAccessible::queryAccessibleInterface(album()->gridView()->cellForItem({0, item}));
        EXPECT_EQ(cell->role(), QAccessible::CheckBox);
        EXPECT_EQ(cell->state().checked, picked) << item;
    }
    ASSERT_TRUE(tabTo(is(d->find("完成(2)"))));
    d->press(Qt::Key_Return);
    d->advance(1000);
    d->settle();
    ASSERT_NE(compose(), nullptr);
    EXPECT_EQ(compose()->images().size(), 2);
}

// Without a held press: the camera button offers its long press to a screen reader, and the menu
// key on the focused button does it; the text-only topic is then typed and sent from the keyboard.
TEST_F(ComposeTest, TheLongPressByKeyPostsATextOnlyTopic) {
    openRestingFeed();
    // The camera button must expose the show-menu action, the keyboard and screen-reader route to
    // its long press.
    QAccessibleInterface* camera = QAccessible::queryAccessibleInterface(feed->cameraButton());
    EXPECT_TRUE(camera->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
    // Same loop as before, but against a single target widget.
    const auto tabTo = [this](QWidget* target) {
        for (int i = 0; i < 40 && d->focused() != target; ++i) d->press(Qt::Key_Tab);
        return d->focused() == target;
    };
    d->press(Qt::Key_Tab, Qt::ShiftModifier);  // from the feed's title back to its bar
    ASSERT_EQ(d->focused(), feed->cameraButton());
    // The menu key acts as the long press, opening text-only compose with no sheet.
    d->press(Qt::Key_Menu);
    d->settle();
    EXPECT_EQ(d->alert(), nullptr) << "not the tap's sheet";
    ASSERT_NE(compose(), nullptr);
    EXPECT_EQ(compose()->type(), ZTSquareSendTopicController::TextOnly);
    ASSERT_TRUE(tabTo(compose()->topicContentTextView()));
    d->type(d->focused(), "只有文字");
    standin->script("Topic", 200, R"({"Status":0,"Msg":""})");
    ASSERT_TRUE(tabTo(d->find("发送")));
    d->press(Qt::Key_Return);
    ASSERT_TRUE(waitForRequests("Topic", 1));
    const QJsonObject post = standin->requests("Topic").first().toObject();
    EXPECT_EQ(post["form"].toObject()["Content"].toString(), "只有文字");
    EXPECT_TRUE(post["files"].toArray().isEmpty());
}

// Typing the placeholder's own text sends an empty Content field. The field is still present, and
// text-only mode sends no file part.
TEST_F(ComposeTest, ThePlaceholderGoesAsEmptyTextAndTextOnlyCarriesNoFilePart) {
    openRestingFeed();
    d->longPress(feed->cameraButton(), 1000);
    d->settle();
    ASSERT_NE(compose(), nullptr);
    d->type(compose()->topicContentTextView(), "这一刻的想法...");
    standin->script("Topic", 200, R"({"Status":0,"Msg":""})");
    ASSERT_TRUE(d->tap("发送"));
    ASSERT_TRUE(waitForRequests("Topic", 1));
    const QJsonObject post = standin->requests("Topic").first().toObject();
    // The key must exist even though its value is empty.
    EXPECT_TRUE(post["form"].toObject().contains("Content"));
    EXPECT_EQ(post["form"].toObject()["Content"].toString(), "");
    EXPECT_TRUE(post["files"].toArray().isEmpty());
    ASSERT_TRUE(d->waitFor([&] { return compose() == nullptr; }));
}

// A nonzero Status with a message opens the error screen. Going back returns to the same compose
// screen, with its text and photos kept.
TEST_F(ComposeTest, AStatusWithAMessageShowsTheErrorScreenAndBackKeepsTheDraft) {
    openCompose(2);
    d->type(compose()->topicContentTextView(), "草稿");
    standin->script("Topic", 200, R"({"Status":1,"Msg":"内容不合适"})");
    auto* screen = compose();
    ASSERT_TRUE(d->tap("发送"));
    // The wait ends once an error screen is on top; the HUD must be gone by then.
    ASSERT_TRUE(d->waitFor([&] {
        return d->topViewController() &&
               qobject_cast<ZTErrorViewController*>(d->topViewController());
    }));
    EXPECT_FALSE(d->hudVisible());
    // The message from the reply is not shown on the error screen.
    EXPECT_EQ(d->find("内容不合适"), nullptr) << "the error's text is not shown";
    // Popping returns to the same screen object, so the draft survives in place.
    screen->navigationController()->popViewController(true);
    d->settle();
    ASSERT_EQ(compose(), screen);
    EXPECT_EQ(compose()->topicContentTextView()->text(), "草稿");
    EXPECT_EQ(compose()->images().size(), 2);

    // A connection dropped once the service has read the post, photos and all: the same, and
    // the topic went out once (twice would be two topics in the feed).
    standin->script("Topic", 0, QString(), 0, true);
    // Per the comment above, the scripted reply drops the connection after the post has been read;
    // this too ends on the error screen.
    ASSERT_TRUE(d->tap("发送"));
    ASSERT_TRUE(d->waitFor([&] {
        return d->topViewController() &&
               qobject_cast<ZTErrorViewController*>(d->topViewController());
    }));
    const QJsonArray posts = standin->requests("Topic");
    // Two requests in all, one per send, so the dropped send was not repeated.
    ASSERT_EQ(posts.size(), 2) << "one post for the refusal, one for the drop";
    EXPECT_EQ(posts.last().toObject()["files"].toArray().size(), 2);
    screen->navigationController()->popViewController(true);
    d->settle();
    ASSERT_EQ(compose(), screen);
    EXPECT_EQ(compose()->topicContentTextView()->text(), "草稿");
    EXPECT_EQ(compose()->images().size(), 2);
}

// Status 3 with an empty Msg counts as posted: compose closes and the feed refreshes. A reply that
// arrives after the screen has been closed by hand changes nothing.
TEST_F(ComposeTest, AStatusWithAnEmptyMessageCountsAsPostedAndALateReplyIsDropped) {
    openCompose(1);
    const int pagesBefore = standin->countOf("GetTopicList");
    // A nonzero Status with an empty message takes the success path, unlike the refusal with a
    // message above.
    standin->script("Topic", 200, R"({"Status":3,"Msg":""})");
    ASSERT_TRUE(d->tap("发送"));
    ASSERT_TRUE(d->waitFor([&] { return compose() == nullptr; }));
    ASSERT_TRUE(waitForRequests("GetTopicList", pagesBefore + 1));

    // Closed before its reply: nothing more happens.
    finishRefresh();
    // Reopened through the feed's callback, skipping the album's one-second delay.
    feed->fetchImageControllerFinishSelect({photo(0)});
    d->settle();
    ASSERT_NE(compose(), nullptr);
    // The reply is delayed 800 ms, so it arrives after the screen has been dismissed.
    standin->script("Topic", 200, R"({"Status":0,"Msg":""})", 800);
    const int pagesNow = standin->countOf("GetTopicList");
    // Sending and then dismissing at once leaves the request in flight with its screen gone.
    compose()->sendTopic();
    compose()->dissmissController();
    d->settle();
    ASSERT_TRUE(waitForRequests("Topic", 2));
    // An always-false predicate simply waits 1200 ms, longer than the 800 ms delay, so the late
    // reply has arrived.
    d->waitFor([] { return false; }, 1200);
    // The late reply must not start another feed refresh, and the feed stays on top.
    EXPECT_EQ(standin->countOf("GetTopicList"), pagesNow);
    EXPECT_EQ(d->topViewController(), feed);
}
