/*
 * Implements the picker for both of its sources. For the photo library, loadView embeds an
 * AssetPickerController as a child limited to one selection, with this object as its delegate, and
 * turns the pick into the original picture. For the camera, it builds a preview, a shutter and a
 * cancel button, opens a session from the loadable camera module when the view appears, and stops
 * it when the view disappears or the object is destroyed. Both paths end in deliverPhoto, which
 * hands the delegate the pixmap under kOriginalImageKey. source_ has to be set before the view
 * loads, because loadView chooses the layout from it.
 */
#include "platform/ui/pickers/ImagePickerController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Modules.h"
#include "platform/image/Asset.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/screens/Window.h"

namespace platform {

namespace camera {

const Engine* engine() {
    // Whatever the module exports under zt_camera_engine is taken as the Engine table.
    return static_cast<const Engine*>(
        modules::load(QStringLiteral("zt_camera"), "zt_camera_engine"));
}

}  // namespace camera

ImagePickerController::ImagePickerController(QObject* parent) : ViewController(parent) {}

ImagePickerController::~ImagePickerController() {
    // The session is stopped before the unique_ptr deletes it.
    if (camera_) camera_->stop();
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    // Only the camera needs checking, and asking loads the camera module; the library is always
    // reported as available.
    if (type == SourceType::Camera) {
        const camera::Engine* engine = camera::engine();
        return engine && engine->available();
    }
    return true;
}

void ImagePickerController::setDelegate(ImagePickerControllerDelegate* delegate) {
    delegate_ = delegate;
}

ImagePickerControllerDelegate* ImagePickerController::delegate() const {
    return delegate_.get();
}

void ImagePickerController::loadView() {
    auto* root = new QWidget();
    root->setAutoFillBackground(true);
    QPalette pal = root->palette();
    pal.setColor(QPalette::Window, Qt::black);
    root->setPalette(pal);
    const QSize size = Window::logicalScreenSize();
    root->resize(size);
    // The library path returns early, so preview_ stays null and there is no shutter.
    if (source_ == SourceType::PhotoLibrary) {
        loadLibrary(root);
        setView(root);
        return;
    }
    preview_ = new ImageView(root);
    preview_->setContentMode(ImageView::ContentMode::AspectFill);
    // The preview leaves the bottom 96 pixels for the shutter, which is 80 wide and centred, and
    // for the cancel button.
    preview_->setGeometry(0, 0, size.width(), size.height() - 96);
    auto* shutter = new Button(root);
    shutter->setTitle(QStringLiteral("拍照"));
    shutter->setGeometry(size.width() / 2 - 40, size.height() - 76, 80, 56);
    connect(shutter, &QAbstractButton::clicked, this, [this] { shoot(); });
    auto* cancelButton = new Button(root);
    cancelButton->setTitle(QStringLiteral("取消"));
    cancelButton->setGeometry(12, size.height() - 70, 64, 44);
    connect(cancelButton, &QAbstractButton::clicked, this, [this] { cancel(); });
    setView(root);
}

void ImagePickerController::loadLibrary(QWidget* root) {
    library_ = new AssetPickerController();
    addChildViewController(library_);
    // With a maximum of one, the grid reports at most one photo.
    library_->setMaximumNumberOfSelection(1);
    library_->setDelegate(this);
    // Calling view() loads the grid, which is then moved into this screen's root and sized to fill
    // it.
    QWidget* grid = library_->view();
    grid->setParent(root);
    grid->setGeometry(root->rect());
    // The background is applied only when it was set before loading, and only when the grid has a
    // child named assetPickerBar; the pixmap tiles through that child's Window brush.
    if (!barBackground_.isNull()) {
        if (auto* bar = grid->findChild<QWidget*>(QStringLiteral("assetPickerBar"))) {
            QPalette p = bar->palette();
            p.setBrush(QPalette::Window, QBrush(barBackground_.pixmap()));
            bar->setPalette(p);
        }
    }
    grid->show();
}

void ImagePickerController::assetPickerDidFinishPicking(AssetPickerController*,
                                                        const QList<Asset>& assets) {
    // An empty pick is ignored: nothing is delivered and nothing is dismissed.
    if (assets.isEmpty()) return;
    // The original, at full size where the reader can hold it, read on a picture thread; else the
    // picture the album read at the tap, fitted to the screen. The library stays (taking no more
    // taps) until it is handed over, then closes unless the delegate closed it.
    dispatch::decodingThenMain<QImage>(
        this, [asset = assets.first()] { return asset.originalPicture(); },
        [this, asset = assets.first()](QImage original) {
            // When the original cannot be read, the fallback is the album's picture sized to the
            // logical screen. The delegate is called first, then this screen dismisses.
            deliverPhoto(original.isNull() ? asset.fullScreenImage(Window::logicalScreenSize())
                                           : Image(std::move(original), 1.0));
            dismissViewController(true);
        });
}

void ImagePickerController::assetPickerDidCancel(AssetPickerController*) {
    // Only forwards the cancel; nothing is dismissed here.
    if (ImagePickerControllerDelegate* d = delegate()) d->imagePickerDidCancel(this);
}

void ImagePickerController::viewDidAppear(bool) {
    // A session is opened only for the camera source, only once (camera_ is still set after a
    // stop), and only when the module loads and reports a camera.
    if (source_ != SourceType::Camera || camera_ || !isSourceTypeAvailable(SourceType::Camera))
        return;
    // The session is this screen's and goes with it, so its reports never outlive it.
    camera_.reset(camera::engine()->open(
        [this](const QImage& frame) {
            // Each preview frame replaces the image shown.
            if (preview_) preview_->setImage(Image(frame));
        },
        [this](const QImage& photo) { deliverPhoto(Image(photo)); }));
    camera_->start();
}

void ImagePickerController::viewWillDisappear(bool) {
    if (camera_) camera_->stop();
}

void ImagePickerController::shoot() {
    // Without a session the shutter does nothing, and capture's answer is ignored.
    if (camera_) camera_->capture();
}

void ImagePickerController::deliverPhoto(const Image& photo) {
    // With no live delegate the photo is dropped.
    if (ImagePickerControllerDelegate* d = delegate())
        d->imagePickerDidFinishPicking(this,
                                       {{kOriginalImageKey, QVariant::fromValue(photo.pixmap())}});
}

void ImagePickerController::cancel() {
    // The delegate hears of the cancel before the screen dismisses.
    if (ImagePickerControllerDelegate* d = delegate()) d->imagePickerDidCancel(this);
    dismissViewController(true);
}

}  // namespace platform
