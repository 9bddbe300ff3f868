// The photo source picker (sheet, no-camera toast, album picker with its maximum and notice, the
// delayed delivery).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "core/ui/ZTAlbumPicker.h"
#include "core/ui/ZTFetchImageController.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

// A screen that asks for photos, as the feed and the compose screen do.
class Asker : public ViewController, public ZTFetchImageControllerDelegate {
public:
    QList<QList<ZTFetchImage>> delivered;
    // Records whether another screen still covered the asker when the photos arrived. The camera
    // test expects false, meaning the picker had closed first.
    QList<bool> coveredAtDelivery;
    int willFinish = 0;
    // A QPointer clears itself if the picker is destroyed. A null value here means the controller
    // never dispatched a picker.
    QPointer<ViewController> picker;
    void fetchImageControllerFinishSelect(const QList<ZTFetchImage>& images) override {
        delivered << images;
        coveredAtDelivery << (presentedViewController() != nullptr);
    }
    // The controller hands over the picker, and the asker presents it itself.
    void fetchImageControllerPickerDispath(ViewController* p) override {
        picker = p;
        presentViewController(p, true);
    }
    void fetchImageControllerWillFinishSelect() override { ++willFinish; }
};

// Only the two required operations.
class PlainAsker : public ViewController, public ZTFetchImageControllerDelegate {
public:
    QList<QList<ZTFetchImage>> delivered;
    void fetchImageControllerFinishSelect(const QList<ZTFetchImage>& images) override {
        delivered << images;
    }
    // Presents without animation; this asker leaves out the optional will-finish call.
    void fetchImageControllerPickerDispath(ViewController* p) override {
        presentViewController(p, false);
    }
};

// Photos in the user's Pictures folder, oldest first: p0 (400 x 300) ... p3 (1000 x 2000).
void makePictures() {
    const QString dir = paths::picturesDir();
    QDir().mkpath(dir);
    // Four sizes with distinct colours, so a delivered photo's size and pixel colour show which
    // file it came from.
    const QList<QSize> sizes = {{400, 300}, {300, 300}, {640, 480}, {1000, 2000}};
    const QList<QColor> colors = {QColor(3, 169, 245), QColor(240, 120, 60), QColor(90, 180, 90),
                                  QColor(200, 60, 160)};
    for (int i = 0; i < sizes.size(); ++i) {
        QImage image(sizes[i], QImage::Format_RGB32);
        image.fill(colors[i]);
        const QString path = QString("%1/p%2.png").arg(dir).arg(i);
        image.save(path);
        QFile f(path);
        // The file is opened before setFileTime, which needs an open file.
        f.open(QIODevice::ReadWrite);
        // Modification times one minute apart fix the album order: p3 is newest and is listed
        // first.
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + i * 60),
                      QFileDevice::FileModificationTime);
    }
    QFile(dir + "/notes.txt").open(QIODevice::WriteOnly);  // not a photo
}

struct PickerTest : ::testing::Test {
    zt::test::Driver driver;
    Asker* asker = new Asker();
    ZTFetchImageController* controller = new ZTFetchImageController(asker);
    void SetUp() override {
        // The maximum flag is static, so it is reset to keep a notice from an earlier test from
        // suppressing one here.
        ZTAlbumPicker::resetMaximumFlag();
        controller->setDelegate(asker);
        driver.show(asker);
    }
    // Walks the real path: create the pictures, set the maximum, present the sheet, tap the album
    // entry, wait 500 ms for the presentation, then wait for the listing.
    AssetPickerController* openAlbum(double max) {
        makePictures();
        controller->setMaxSelectAsset(max);
        asker->presentViewController(controller->selectPhotoSheet(), true);
        driver.settle();
        EXPECT_TRUE(driver.tapAlertAction("从手机相册选择"));
        driver.advance(500);
        auto* album = qobject_cast<AssetPickerController*>(asker->picker.data());
        // The photos are listed on a picture thread.
        EXPECT_TRUE(driver.waitFor([album] { return !album || album->isListed(); }));
        return album;
    }
};

}  // namespace

TEST_F(PickerTest, SheetOffersCameraAlbumAndCancelAndWithoutACameraOnlyToasts) {
    AlertController* sheet = controller->selectPhotoSheet();
    EXPECT_EQ(sheet->preferredStyle(), AlertController::Style::ActionSheet);
    EXPECT_TRUE(sheet->title().isEmpty());
    EXPECT_TRUE(sheet->message().isEmpty());
    ASSERT_EQ(sheet->actions().size(), 3);
    EXPECT_EQ(sheet->actionTitles(), (QStringList{"拍照", "从手机相册选择", "取消"}));
    EXPECT_EQ(sheet->actions()[0].style, AlertAction::Style::Default);
    EXPECT_EQ(sheet->actions()[1].style, AlertAction::Style::Default);
    EXPECT_EQ(sheet->actions()[2].style, AlertAction::Style::Cancel);

    // The rest of the test needs a machine without a camera, so the test stops here when one is
    // present.
    ASSERT_FALSE(
        ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        << "this machine has a camera: the no-camera path cannot be seen here";
    asker->presentViewController(sheet, true);
    driver.settle();
    ASSERT_TRUE(driver.tapAlertAction("拍照"));
    driver.settle();
    EXPECT_TRUE(driver.hudVisible());
    EXPECT_EQ(driver.hudText(), "不能使用拍照设备");
    EXPECT_TRUE(asker->picker.isNull());
    EXPECT_TRUE(asker->delivered.isEmpty());

    // Other types do nothing.
    controller->presentToImagePickControllerWithType(7);
    EXPECT_TRUE(asker->picker.isNull());
}

TEST_F(PickerTest, AMaximumOf2Point9AcceptsTwoAndThePhotosArriveOneSecondAfterTheChoice) {
    AssetPickerController* album = openAlbum(2.9);
    ASSERT_NE(album, nullptr);
    // The maximum is a double, and the fraction is dropped: 2.9 gives 2.
    EXPECT_EQ(album->maximumNumberOfSelection(), 2);
    ASSERT_EQ(album->assets().size(), 4);                       // the text file is no photo
    EXPECT_TRUE(album->assets()[0].path().endsWith("p3.png"));  // newest first
    EXPECT_EQ(album->gridView()->visibleCells().size(), 4);
    // The thumbnails come from a background thread.
    ASSERT_TRUE(driver.waitFor([&] {
        for (CollectionViewCell* cell : album->gridView()->visibleCells()) {
            if (cell->findChild<ImageView*>()->image().isNull()) return false;
        }
        return true;
    }));
    driver.render(album->view(), "ui2_album_picker_empty_selection");

    // Taps through the grid: the 1000 x 2000 photo, then the 640 x 480 one; a third is refused.
    auto tapPhoto = [&](int i) {
        const QPointF c = album->gridView()->frameForItem({0, i}).center();
        driver.tapAt(album->gridView()->mapTo(driver.window(), c.toPoint()));
    };
    // In newest-first order, index 0 is p3 (1000 x 2000), 1 is p2 (640 x 480) and 2 is p1, which
    // is refused because two are already chosen.
    tapPhoto(0);
    tapPhoto(1);
    tapPhoto(2);
    // Each is read on a picture thread, and taken in the order tapped.
    ASSERT_TRUE(driver.waitFor(
        [&] { return !album->isReading(0) && !album->isReading(1) && !album->isReading(2); }));
    EXPECT_EQ(album->selectedCount(), 2);
    EXPECT_TRUE(album->gridView()->cellForItem({0, 1})->isSelected());
    EXPECT_FALSE(album->gridView()->cellForItem({0, 2})->isSelected());
    ASSERT_NE(driver.find("完成(2)"), nullptr);
    driver.render(album->view(), "ui2_album_picker");

    // will-finish fires at the tap, while the photos wait exactly 1000 ms: nothing at 999, one
    // delivery at 1000.
    ASSERT_TRUE(driver.tap("完成(2)"));
    EXPECT_EQ(asker->willFinish, 1);
    EXPECT_TRUE(asker->delivered.isEmpty());
    driver.advance(999);
    EXPECT_TRUE(asker->delivered.isEmpty());
    driver.advance(1);
    ASSERT_EQ(asker->delivered.size(), 1);
    const QList<ZTFetchImage>& photos = asker->delivered[0];
    ASSERT_EQ(photos.size(), 2);
    // In the order chosen, fitted to the 375 x 667 screen, without their album entries.
    EXPECT_FALSE(photos[0].photoAsset.has_value());
    // The photos are fitted to 375 x 667. The 1000 x 2000 photo scales to height 667 and width
    // 333.5. The 640 x 480 photo scales to width 375 and height 281.25, shown as 281.
    EXPECT_EQ(photos[0].oringalImage.pixmap().height(), 667);
    EXPECT_NEAR(photos[0].oringalImage.pixmap().width(), 333.5, 1);
    EXPECT_EQ(photos[1].oringalImage.pixmap().size(), QSize(375, 281));
    // The colour of p2 confirms that the second photo is the second one tapped.
    EXPECT_EQ(photos[1].oringalImage.toImage().pixelColor(5, 5), QColor(90, 180, 90));
    driver.advance(1000);
    EXPECT_EQ(driver.topViewController(), asker);  // the picker closed itself
}

TEST_F(PickerTest, AMaximumOfZeroAcceptsNoneAndCancelTellsNothing) {
    AssetPickerController* album = openAlbum(0);
    ASSERT_NE(album, nullptr);
    // With a maximum of 0, tapAsset reports the very first tap as refused.
    EXPECT_FALSE(album->tapAsset(0));
    EXPECT_EQ(album->selectedCount(), 0);
    ASSERT_TRUE(driver.tap("取消"));
    // Even 2000 ms after cancelling, the asker gets neither call.
    driver.advance(2000);
    EXPECT_EQ(asker->willFinish, 0);
    EXPECT_TRUE(asker->delivered.isEmpty());
    EXPECT_EQ(driver.topViewController(), asker);
}

namespace {
struct NoticeCounter : AssetPickerControllerDelegate {
    int notices = 0;
    void assetPickerDidFinishPicking(AssetPickerController*, const QList<Asset>&) override {}
    void assetPickerDidMaximum(AssetPickerController*) override { ++notices; }
};
}  // namespace

TEST(AlbumSelectionRule, TheMaximumNoticeComesOncePerReach) {
    ZTAlbumPicker::resetMaximumFlag();
    // Installed before the bare AssetPickerController below is created, so the selection rule
    // under test applies to it.
    ZTAlbumPicker::install();
    makePictures();
    AssetPickerController picker;
    NoticeCounter counter;
    picker.setDelegate(&counter);
    picker.setMaximumNumberOfSelection(2);
    // Asking for the view starts the listing that the next line waits for.
    picker.view();
    ASSERT_TRUE(zt::test::waitFor([&] { return picker.isListed(); }));
    // A tap, and the photo read on a picture thread: whether it is selected then.
    const auto tap = [&picker](int i) {
        picker.tapAsset(i);
        EXPECT_TRUE(zt::test::waitFor([&] { return !picker.isReading(i); }));
        return picker.selectedAssets().contains(picker.assets()[i]);
    };
    // Trace: 0 and 1 are taken, the maximum of 2. 2 is refused and reported once, 3 is refused
    // silently. Deselecting 1 lets 2 in, and the refusal of 3 is reported again, making 2.
    EXPECT_TRUE(tap(0));
    EXPECT_TRUE(tap(1));
    EXPECT_EQ(counter.notices, 0);
    EXPECT_FALSE(tap(2));  // the maximum is selected: refused, reported
    EXPECT_FALSE(tap(3));  // refused again, not reported again
    EXPECT_EQ(counter.notices, 1);
    EXPECT_FALSE(tap(1));  // deselect
    EXPECT_TRUE(tap(2));   // accepted
    EXPECT_FALSE(tap(3));  // the maximum reached anew: reported anew
    EXPECT_EQ(counter.notices, 2);

    // A filter that refuses a photo refuses it below the maximum too.
    picker.setSelectionFilter([](const Asset& a) { return !a.path().endsWith("p0.png"); });
    // Photo 2 was selected, so this tap deselects it, leaving p3 alone. p0 is then refused below
    // the maximum by the filter, not the count.
    EXPECT_FALSE(tap(2));
    const int p0 = int(picker.assets().indexOf(Asset(paths::picturesDir() + "/p0.png")));
    EXPECT_FALSE(tap(p0));
    EXPECT_EQ(picker.selectedCount(), 1);
}

TEST(PhotoSource, ADelegateWithoutTheOptionalCallStillGetsThePhotos) {
    zt::test::Driver driver;
    makePictures();
    auto* asker = new PlainAsker();
    auto* controller = new ZTFetchImageController(asker);
    controller->setDelegate(asker);
    controller->setMaxSelectAsset(9);
    driver.show(asker);
    // Type 0 opens the album directly, with no sheet in between.
    controller->presentToImagePickControllerWithType(0);
    driver.settle();
    auto* album = qobject_cast<AssetPickerController*>(driver.topViewController());
    ASSERT_NE(album, nullptr);
    ASSERT_TRUE(driver.waitFor([album] { return album->isListed(); }));
    for (int i = 0; i < 3; ++i) album->tapAsset(i);
    // Waits only for the last of the three reads before finishing.
    ASSERT_TRUE(driver.waitFor([album] { return !album->isReading(2); }));
    album->finishPicking();
    driver.advance(1000);
    ASSERT_EQ(asker->delivered.size(), 1);
    EXPECT_EQ(asker->delivered[0].size(), 3);
}

TEST_F(PickerTest, ACameraPhotoArrivesAloneAfterTheCameraScreenHasClosed) {
    // No camera here: the camera screen is driven as its shutter would.
    auto* camera = new ImagePickerController();
    // The controller is the camera screen's delegate, as when it launches the camera itself.
    camera->setDelegate(controller);
    asker->presentViewController(camera, false);
    driver.settle();
    ASSERT_EQ(driver.topViewController(), camera);
    camera->deliverPhoto(Image::withColor(Qt::red, QSizeF(30, 20)));
    driver.advance(2000);
    ASSERT_EQ(asker->delivered.size(), 1);
    ASSERT_EQ(asker->delivered[0].size(), 1);
    EXPECT_EQ(asker->delivered[0][0].oringalImage.size(), QSizeF(30, 20));
    // The camera screen closed before the photo was handed over, so nothing covered the asker at
    // delivery.
    EXPECT_EQ(asker->coveredAtDelivery, QList<bool>{false});
    EXPECT_EQ(driver.topViewController(), asker);
}

TEST(FetchImage, ThumbnailsComeLaterTheSourceAtOnce) {
    const ZTFetchImage photo(std::nullopt, Image::withColor(Qt::blue, QSizeF(8, 8)));
    bool source = false;
    // The source handler runs before this call returns.
    photo.sourceImageWithHandler(
        [&](const Image& image) { source = image.size() == QSizeF(8, 8); });
    EXPECT_TRUE(source);
    bool thumb = false;
    QObject owner;
    // The thumbnail handler runs later, not within the call, and here it receives the 8 x 8 image
    // unscaled even though 1 x 1 was asked for.
    photo.thumbnailImageWtihSize(QSizeF(1, 1), &owner,
                                 [&](const Image& image) { thumb = image.size() == QSizeF(8, 8); });
    EXPECT_FALSE(thumb);
    zt::test::waitFor([&] { return thumb; }, 10000);
    EXPECT_TRUE(thumb);

    makePictures();
    // For an album photo, the source is fitted to the screen height (667), and an empty size still
    // yields a 75 x 150 thumbnail of the 1000 x 2000 p3.
    const ZTFetchImage withAsset(Asset(paths::picturesDir() + "/p3.png"), Image());
    QSizeF full, small;
    withAsset.sourceImageWithHandler([&](const Image& image) { full = image.size(); });
    withAsset.thumbnailImageWtihSize(QSizeF(), &owner,
                                     [&](const Image& image) { small = image.size(); });
    EXPECT_EQ(full.height(), 667);
    EXPECT_EQ(small, QSizeF(75, 150));
}
