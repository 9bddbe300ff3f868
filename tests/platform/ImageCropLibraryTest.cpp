// The square crop screen (the picture under the square, moved and zoomed, the part under it
// handed back with its rectangle, or a cancel) and the image picker's photo-library source (one
// photo of the Pictures folder, handed back at full size).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include "platform/foundation/Paths.h"
#include "platform/image/Asset.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "platform/ui/pickers/ImageCropController.h"
#include "platform/ui/pickers/ImagePickerController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "tests/support/Driver.h"
#include "tests/support/Pictures.h"

using namespace platform;

namespace {

// The phone's logical screen, which full-screen pictures fit in.
constexpr QSize kScreen(375, 667);

struct CropReport : ImageCropControllerDelegate {
    QList<QRectF> rects;
    QList<QSize> sizes;
    int cancels = 0;
    void imageCropDidFinish(ImageCropController*, const Image& cropped, const QRectF& r) override {
        rects << r;
        sizes << cropped.pixmap().size();
    }
    void imageCropDidCancel(ImageCropController*) override { ++cancels; }
};

// 800 x 400: left half blue, right half orange.
Image wide() {
    QImage image(800, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 400, 400, QColor(3, 169, 245));
    p.fillRect(400, 0, 400, 400, QColor(240, 120, 60));
    p.end();
    return Image(QPixmap::fromImage(image));
}

TEST(ImageCropController, TheSquareCropsWhatLiesUnderItAfterMovesAndZooms) {
    zt::test::Driver d;
    auto* root = new ViewController();
    d.showInNavigation(root);
    CropReport report;
    auto* crop = new ImageCropController(wide());
    crop->setDelegate(&report);
    crop->setMoveAndScaleHint(QString());
    crop->setChooseButtonTitle("确定");
    crop->setCancelButtonTitle("取消");
    root->navigationController()->pushViewController(crop, false);
    d.settle();
    ASSERT_NE(d.find("确定"), nullptr);
    ASSERT_NE(d.find("取消"), nullptr);
    EXPECT_EQ(crop->cropFrame().width(), 375);
    EXPECT_EQ(crop->cropFrame().height(), 375);
    // The shorter side fills the square; the middle shows.
    EXPECT_EQ(crop->cropRect(), QRectF(200, 0, 400, 400));
    d.renderWindow("platform_crop_screen");

    // Zoomed twice around the middle: the middle quarter.
    crop->zoomView()->setZoomScale(2);
    EXPECT_NEAR(crop->cropRect().width(), 200, 0.5);
    EXPECT_NEAR(crop->cropRect().center().x(), 400, 0.5);
    EXPECT_NEAR(crop->cropRect().center().y(), 200, 0.5);
    // Dragged to the right: more of the left shows, never past the edge.
    const QRect f(crop->view()->mapTo(d.window(), crop->cropFrame().topLeft()),
                  crop->cropFrame().size());
    for (int i = 0; i < 3; ++i)
        d.swipe(f.topLeft() + QPoint(10, 10), f.bottomRight() - QPoint(10, 10));
    EXPECT_EQ(crop->cropRect().topLeft(), QPointF(0, 0));
    EXPECT_NEAR(crop->cropRect().width(), 200, 0.5);
    ASSERT_TRUE(d.tap("确定"));
    ASSERT_EQ(report.rects.size(), 1);
    EXPECT_EQ(report.sizes.first(), QSize(200, 200));
    // Zoom cannot go below covering the square.
    crop->zoomView()->setZoomScale(0.2);
    EXPECT_EQ(crop->cropRect().height(), 400);
    ASSERT_TRUE(d.tap("取消"));
    EXPECT_EQ(report.cancels, 1);
    EXPECT_EQ(d.topViewController(), crop) << "the screen closes nothing itself";
}

// At scale 1 a landscape picture moves only sideways: a drag to the right over it shows more of
// its left and is no back swipe; the screen stays until its own buttons end it.
TEST(ImageCropController, ASidewaysDragOnALandscapePictureMovesItAndLeavesTheScreenOnTop) {
    zt::test::Driver d;
    auto* root = new ViewController();
    auto* nav = d.showInNavigation(root);
    QPointer<ImageCropController> crop = new ImageCropController(wide());
    nav->pushViewController(crop, false);
    d.settle();
    ASSERT_EQ(crop->cropRect(), QRectF(200, 0, 400, 400));
    const QRect f(crop->view()->mapTo(d.window(), crop->cropFrame().topLeft()),
                  crop->cropFrame().size());
    d.swipe(QPoint(f.left() + 20, f.center().y()), QPoint(f.left() + 170, f.center().y() + 10));
    ASSERT_FALSE(crop.isNull()) << "the back swipe took the drag";
    EXPECT_EQ(d.topViewController(), crop.data());
    EXPECT_NEAR(crop->cropRect().left(), 200 - 150 * 400.0 / 375, 1) << "the picture moved";
}

struct PickReport : ImagePickerControllerDelegate {
    QList<QSize> sizes;
    int cancels = 0;
    void imagePickerDidFinishPicking(ImagePickerController*, const QVariantMap& info) override {
        sizes << info.value(ImagePickerController::kOriginalImageKey).value<QPixmap>().size();
    }
    void imagePickerDidCancel(ImagePickerController*) override { ++cancels; }
};

TEST(ImagePickerController, TheLibraryHandsBackOnePhotoOfThePicturesFolderAtFullSize) {
    zt::test::Driver d;
    const QString dir = paths::picturesDir();
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    big.save(dir + "/big.png");
    QImage small(300, 300, QImage::Format_RGB32);
    small.fill(Qt::darkRed);
    small.save(dir + "/small.png");

    auto* root = new ViewController();
    d.show(root);
    PickReport report;
    ASSERT_TRUE(ImagePickerController::isSourceTypeAvailable(
        ImagePickerController::SourceType::PhotoLibrary));
    auto* picker = new ImagePickerController();
    picker->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
    picker->setBarStyle(ImagePickerController::BarStyle::BlackTranslucent);
    picker->setBarBackgroundImage(Image::withColor(QColor(3, 169, 245)));
    picker->setDelegate(&report);
    root->presentViewController(picker, true);
    d.settle();
    AssetPickerController* library = picker->library();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->maximumNumberOfSelection(), 1);
    ASSERT_TRUE(d.waitFor([library] { return library->isListed(); }));
    ASSERT_EQ(library->assets().size(), 2);
    auto* bar = library->view()->findChild<QWidget*>("assetPickerBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->palette().brush(QPalette::Window).textureImage().pixelColor(0, 0),
              QColor(3, 169, 245));
    // The grid as it looks once both thumbnails have been read.
    ASSERT_TRUE(d.waitFor([&] {
        for (auto* cell : library->gridView()->visibleCells())
            if (cell->findChild<ImageView*>()->image().isNull()) return false;
        return true;
    }));
    d.renderWindow("platform_photo_library");
    int big_index = library->assets()[0].path().endsWith("big.png") ? 0 : 1;
    const QPointF at = library->gridView()->frameForItem({0, big_index}).center();
    d.tapAt(library->gridView()->mapTo(d.window(), at.toPoint()));
    ASSERT_TRUE(d.waitFor([&] { return !library->isReading(big_index); }));
    ASSERT_TRUE(d.tap("完成(1)"));
    // The original is read on a picture thread, then handed over.
    ASSERT_TRUE(d.waitFor([&] { return !report.sizes.isEmpty(); }));
    d.settle();
    ASSERT_EQ(report.sizes.size(), 1);
    EXPECT_EQ(report.sizes.first(), QSize(1600, 1200)) << "the original, not the screen-sized one";
    EXPECT_EQ(d.topViewController(), root);

    // "取消": told once, closed.
    auto* again = new ImagePickerController();
    again->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
    again->setDelegate(&report);
    root->presentViewController(again, false);
    d.settle();
    ASSERT_TRUE(d.tap("取消"));
    d.settle();
    EXPECT_EQ(report.cancels, 1);
    EXPECT_EQ(d.topViewController(), root);
    QDir(dir).removeRecursively();
}

// Every picker chooses through the album grid: a picture the reader refuses (far more pixels
// than it may hold, a file cut short) is refused there with a short message, so nothing empty is
// ever handed on. One too large only at full size comes back at the screen's size.
TEST(ImagePickerController, APictureTheReaderRefusesIsRefusedOnChoosingNeverHandedBackEmpty) {
    zt::test::Driver d;
    const QString dir = paths::picturesDir();
    QDir(dir).removeRecursively();
    zt::test::writeUnreadablePictures(dir);
    QFile wide(dir + "/wide.jpg");  // a 48-megapixel photo: 183 MiB at full size
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    wide.write(zt::test::streamedPhoto({8000, 6000}, false));
    wide.close();

    auto* root = new ViewController();
    d.show(root);
    PickReport report;
    auto* picker = new ImagePickerController();
    picker->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
    picker->setDelegate(&report);
    root->presentViewController(picker, false);
    d.settle();
    AssetPickerController* library = picker->library();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(d.waitFor([library] { return library->isListed(); }));
    ASSERT_EQ(library->assets().size(), 3) << "their headers read: all are offered";
    const auto tapPicture = [&](const QString& name) {
        for (int i = 0; i < library->assets().size(); ++i) {
            if (!library->assets()[i].path().endsWith("/" + name)) continue;
            const QPointF at = library->gridView()->frameForItem({0, i}).center();
            d.tapAt(library->gridView()->mapTo(d.window(), at.toPoint()));
            EXPECT_TRUE(d.waitFor([&] { return !library->isReading(i); }));
            d.settle();
            return;
        }
        ADD_FAILURE() << "no " << name.toStdString();
    };
    for (const char* name : {"huge.png", "cut.png"}) {
        SCOPED_TRACE(name);
        ProgressHUD::shared().dismiss();
        tapPicture(name);
        EXPECT_EQ(library->selectedCount(), 0);
        EXPECT_EQ(d.hudKind(), ProgressHUD::Kind::Error);
        EXPECT_EQ(d.hudText(), "无法读取这张照片");
        EXPECT_EQ(d.find("完成(1)"), nullptr);
    }
    tapPicture("wide.jpg");
    ASSERT_TRUE(d.tap("完成(1)"));
    ASSERT_TRUE(d.waitFor([&] { return !report.sizes.isEmpty(); }));
    d.settle();
    ASSERT_EQ(report.sizes.size(), 1);
    EXPECT_FALSE(report.sizes.first().isEmpty());
    EXPECT_LE(report.sizes.first().width(),
              qRound(Window::logicalScreenSize().width() * qApp->devicePixelRatio()));
    ProgressHUD::shared().dismiss();
    QDir(dir).removeRecursively();
}

}  // namespace

TEST(Asset, ACameraPhotoStoredOnItsSideIsMeasuredAndShownTurned) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("side.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(zt::test::jpegStoredOnItsSide(1600, 1200));
    file.close();
    const Asset asset(path);
    EXPECT_EQ(asset.pixelSize(), QSize(1200, 1600));
    // Fitted into the 375 x 667 screen as a portrait, not as the landscape it is stored as.
    EXPECT_EQ(asset.fullScreenImage(kScreen).pixmap().size(), QSize(375, 500));
    EXPECT_EQ(asset.originalImage(kScreen).pixmap().size(), QSize(1200, 1600));
}
