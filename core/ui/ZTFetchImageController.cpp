/*
 * Runs the photo-asking flow. The sheet's actions call presentToImagePickControllerWithType, which
 * checks the camera, builds the camera or album picker and hands it to the delegate to present.
 * The pickers call back here, and the photos reach the delegate as ZTFetchImage values without
 * album entries. The delegate is held weakly and looked up again at each step, so a delegate that
 * is gone by then gets nothing.
 */
#include "core/ui/ZTFetchImageController.h"

#include <QPixmap>

#include "core/ui/ZTAlbumPicker.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/Window.h"

using platform::AlertAction;
using platform::AlertController;

ZTFetchImageController::ZTFetchImageController(QObject* parent) : QObject(parent) {}

ZTFetchImageController::~ZTFetchImageController() = default;

void ZTFetchImageController::setDelegate(ZTFetchImageControllerDelegate* delegate) {
    delegate_ = delegate;
}

ZTFetchImageControllerDelegate* ZTFetchImageController::delegate() const {
    return delegate_.get();
}

AlertController* ZTFetchImageController::selectPhotoSheet() {
    auto* sheet = AlertController::alertControllerWithTitle(QString(), QString(),
                                                            AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("拍照"), AlertAction::Style::Default, this,
                     [this] { presentToImagePickControllerWithType(1); });
    sheet->addAction(QStringLiteral("从手机相册选择"), AlertAction::Style::Default, this,
                     [this] { presentToImagePickControllerWithType(0); });
    sheet->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel);
    return sheet;
}

void ZTFetchImageController::presentToImagePickControllerWithType(int type) {
    // Any other type returns here, before the camera check and before a picker is made.
    if (type != 0 && type != 1) return;
    if (type == 1 && !platform::ImagePickerController::isSourceTypeAvailable(
                         platform::ImagePickerController::SourceType::Camera)) {
        ZTHub::toast(QStringLiteral("不能使用拍照设备"));
        return;
    }
    ZTFetchImageControllerDelegate* d = delegate();
    // Without a delegate no one would present the picker, so none is made.
    if (!d) return;
    // Made only once it can be used, and handed straight to the delegate, which presents it.
    d->fetchImageControllerPickerDispath(type == 1 ? makeCamera() : makeAlbum());
}

platform::ViewController* ZTFetchImageController::makeCamera() {
    auto* camera = new platform::ImagePickerController();
    camera->setBarStyle(platform::ImagePickerController::BarStyle::BlackTranslucent);
    camera->setSourceType(platform::ImagePickerController::SourceType::Camera);
    camera->setDelegate(this);
    return camera;
}

platform::ViewController* ZTFetchImageController::makeAlbum() {
    // The selection rule is put in place before the first album picker exists; later calls change
    // nothing.
    ZTAlbumPicker::install();
    auto* album = new platform::AssetPickerController();
    album->setDelegate(this);
    // The maximum is truncated, so a value of 2.9 allows 2 photos.
    album->setMaximumNumberOfSelection(int(maxSelectAsset_));
    return album;
}

void ZTFetchImageController::imagePickerDidFinishPicking(platform::ImagePickerController* picker,
                                                         const QVariantMap& info) {
    const platform::Image photo(
        info.value(platform::ImagePickerController::kOriginalImageKey).value<QPixmap>());
    // The photo goes out only once the camera screen has closed.
    picker->dismissViewController(true, this, [this, photo] {
        // The delegate is looked up only after the dismissal, so one destroyed during the
        // animation is skipped.
        if (ZTFetchImageControllerDelegate* d = delegate())
            d->fetchImageControllerFinishSelect({ZTFetchImage(std::nullopt, photo)});
    });
}

void ZTFetchImageController::assetPickerDidFinishPicking(platform::AssetPickerController*,
                                                         const QList<platform::Asset>& assets) {
    // This notice comes before the photos are read, within the same callback.
    if (ZTFetchImageControllerDelegate* d = delegate()) d->fetchImageControllerWillFinishSelect();
    QList<ZTFetchImage> images;
    images.reserve(assets.size());
    // A photo that cannot be read keeps its place, without a picture.
    for (const platform::Asset& asset : assets)
        images.append(ZTFetchImage(std::nullopt,
                                   asset.fullScreenImage(platform::Window::logicalScreenSize())));
    // The list is captured by value, so the delayed task holds its own copy of the photos.
    platform::after(1000, this, [this, images] {
        if (ZTFetchImageControllerDelegate* d = delegate())
            d->fetchImageControllerFinishSelect(images);
    });
}

// The maximum notice is accepted and ignored.
void ZTFetchImageController::assetPickerDidMaximum(platform::AssetPickerController*) {}
