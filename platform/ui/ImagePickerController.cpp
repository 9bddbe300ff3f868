/*
 * Camera picker screen. loadView builds a black screen with a live preview, a shutter button and a
 * cancel button. viewDidAppear wires camera, capture and video sink into one capture session the
 * first time the camera source is shown on a machine with a camera. Frames feed the preview and
 * captured stills go to deliverPhoto. Results reach the delegate, which is tracked so a destroyed
 * QObject delegate is no longer called.
 */
#include "platform/ui/ImagePickerController.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/ui/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace platform {

ImagePickerController::ImagePickerController(QObject* parent) : ViewController(parent) {}

ImagePickerController::~ImagePickerController() {
    // The camera is stopped before the Qt children are destroyed.
    if (camera_) camera_->stop();
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    // The camera counts as available when any video input exists; every other source is always
    // reported available.
    if (type == SourceType::Camera) return !QMediaDevices::videoInputs().isEmpty();
    return true;
}

void ImagePickerController::setDelegate(ImagePickerControllerDelegate* delegate) {
    delegate_ = delegate;
    // Only a delegate that is also a QObject can be seen to disappear; any other delegate is
    // trusted to outlive the picker.
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

ImagePickerControllerDelegate* ImagePickerController::delegate() const {
    // A QObject delegate that has been destroyed is reported as none.
    if (delegateIsObject_ && !delegateObject_) return nullptr;
    return delegate_;
}

void ImagePickerController::loadView() {
    auto* root = new QWidget();
    root->setAutoFillBackground(true);
    QPalette pal = root->palette();
    pal.setColor(QPalette::Window, Qt::black);
    root->setPalette(pal);
    const QSize size = Asset::logicalScreenSize();
    root->resize(size);
    preview_ = new ImageView(root);
    preview_->setContentMode(ImageView::ContentMode::AspectFill);
    // Example: on a 375x667 screen the preview takes 375x571, leaving the bottom 96 points for the
    // buttons, and the shutter sits at x 147, y 591.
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

void ImagePickerController::viewDidAppear(bool) {
    // Nothing is set up for other sources, when there is no camera, or when the camera objects
    // already exist from an earlier appearance.
    if (source_ != SourceType::Camera || camera_ || !isSourceTypeAvailable(SourceType::Camera))
        return;
    // The capture objects are parented to the controller, which owns and deletes them.
    camera_ = new QCamera(QMediaDevices::defaultVideoInput(), this);
    session_ = new QMediaCaptureSession(this);
    capture_ = new QImageCapture(this);
    sink_ = new QVideoSink(this);
    session_->setCamera(camera_);
    session_->setImageCapture(capture_);
    session_->setVideoSink(sink_);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        // Frames that fail to convert are dropped, as are frames arriving while no preview exists.
        if (!image.isNull() && preview_) preview_->setImage(Image(image));
    });
    connect(capture_, &QImageCapture::imageCaptured, this,
            [this](int, const QImage& image) { deliverPhoto(Image(image)); });
    camera_->start();
}

void ImagePickerController::viewWillDisappear(bool) {
    if (camera_) camera_->stop();
}

void ImagePickerController::shoot() {
    // A press is ignored while no capture is set up or the capture is not ready.
    if (capture_ && capture_->isReadyForCapture()) capture_->capture();
}

void ImagePickerController::deliverPhoto(const Image& photo) {
    // The photo is passed as a pixmap under kOriginalImageKey. The picker stays on screen, and the
    // delegate decides whether to dismiss it.
    if (ImagePickerControllerDelegate* d = delegate())
        d->imagePickerDidFinishPicking(this,
                                       {{kOriginalImageKey, QVariant::fromValue(photo.pixmap())}});
}

void ImagePickerController::cancel() {
    // The delegate is told before the animated dismissal begins.
    if (ImagePickerControllerDelegate* d = delegate()) d->imagePickerDidCancel(this);
    dismissViewController(true);
}

}  // namespace platform
