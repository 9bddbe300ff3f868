#include "square/QVPhotoBrowserView.h"

#include <QCoreApplication>
#include <QUrl>
#include <algorithm>

#include "core/ui/ZTHub.h"
#include "platform/image/ImageCache.h"
#include "platform/image/PhotoAlbum.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/gestures/LongPressGesture.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "platform/ui/lists/ZoomedPicture.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/ViewController.h"
#include "square/ZTImageScrollViewDelegate.h"

namespace {
// The square that a double tap zooms onto (as far as the maximum scale allows).
constexpr double kDoubleTapSide = 10;
}  // namespace

QVPhotoBrowserView::QVPhotoBrowserView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("photoPage"));
    setGeometry(frame);
    scrollview_ = new platform::ZoomScrollView(this);
    scrollview_->setGeometry(QRect(QPoint(), frame.size()));
    imageview_ = new platform::ImageView();
    imageview_->setObjectName(QStringLiteral("photoPageImage"));
    scrollview_->setZoomView(imageview_);
    zoomedPicture_ = new platform::ZoomedPicture(scrollview_, imageview_);
    // A tap on the photo closes the viewer: a screen reader's press and Escape do the same.
    scrollview_->setAccessibleName(QStringLiteral("关闭图片"));
    platform::keyboard::setBackButton(scrollview_);

    // On the zoom container: it is the one that feels presses, zoomed or not.
    doubleTap_ = new platform::TapGesture(scrollview_, this);
    doubleTap_->setNumberOfTapsRequired(2);
    singleTap_ = new platform::TapGesture(scrollview_, this);
    singleTap_->requireToFail(doubleTap_);
    longPress_ = new platform::LongPressGesture(scrollview_);
    connect(doubleTap_, &platform::TapGesture::recognized, this, &QVPhotoBrowserView::doubleTapped);
    connect(singleTap_, &platform::TapGesture::recognized, this, [this] { singleTapped(); });
    connect(longPress_, &platform::LongPressGesture::recognized, this, [this] { longPressed(); });
}

void QVPhotoBrowserView::setImageWithURL(const QString& url, const platform::Image& placeholder) {
    url_ = url;
    const auto thumbnail = platform::ImageCache::shared().largestImageFromMemory(QUrl(url));
    // Fitted to the page's width, whatever its height.
    platform::setImageWithURL(
        imageview_, QUrl(url), thumbnail.value_or(placeholder), this,
        [this](bool loaded) {
            if (!loaded) return;
            hasLoadedImage_ = true;
            // Fitted anew: the frame fitted to the placeholder would distort the photo.
            adjustFrames();
            zoomedPicture_->setUrl(QUrl(url_));
        },
        QSizeF(width(), 0));
}

void QVPhotoBrowserView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scrollview_->setGeometry(rect());
    adjustFrames();
}

void QVPhotoBrowserView::adjustFrames() {
    const double w = scrollview_->width();
    const double h = scrollview_->height();
    const platform::Image image = imageview_->image();
    if (!image.isNull() && image.size().width() > 0) {
        const double fitted = image.size().height() * w / image.size().width();
        scrollview_->setZoomScale(1.0);
        scrollview_->setContentSizeAtScaleOne(QSizeF(w, fitted));
        scrollview_->setMinimumZoomScale(kMinimumZoomScale);
        scrollview_->setMaximumZoomScale(std::max(h / fitted, kLeastMaximumZoomScale));
        scrollview_->setZoomScale(1.0);
    } else {
        scrollview_->setZoomScale(1.0);
        scrollview_->setContentSizeAtScaleOne(QSizeF(w, h));
    }
    scrollview_->setContentOffset(QPointF(0, 0));
}

void QVPhotoBrowserView::doubleTapped(QPointF position) {
    if (!hasLoadedImage_) return;
    if (scrollview_->zoomScale() > 1.0) {
        scrollview_->setZoomScale(1.0, true);
        return;
    }
    // The tapped point in the picture at scale 1.
    const QRectF frame = scrollview_->zoomViewFrame();
    const QPointF at = (position - frame.topLeft()) / scrollview_->zoomScale();
    scrollview_->zoomToRect(QRectF(at, QSizeF(kDoubleTapSide, kDoubleTapSide)), true);
}

void QVPhotoBrowserView::singleTapped() {
    if (myDelegate_) myDelegate_->presentLastViewController();
}

void QVPhotoBrowserView::longPressed() {
    platform::ViewController* screen = platform::ViewController::containing(this);
    if (!screen) return;
    auto* sheet = platform::AlertController::alertControllerWithTitle(
        QString(), QString(), platform::AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    sheet->addAction(kSaveTitle, platform::AlertAction::Style::Destructive, this,
                     [this] { save(); });
    screen->presentViewController(sheet, true);
}

void QVPhotoBrowserView::save() {
    // Only the photo itself is saved, never the placeholder of one that did not load; and the
    // photo as it was sent (the page shows it smaller).
    if (!hasLoadedImage_) {
        ZTHub::toast(QStringLiteral("没有图像"));
        return;
    }
    const auto saved = [](std::optional<platform::Error> error) {
        ZTHub::toast(error ? QStringLiteral("保存失败") : QStringLiteral("保存成功"));
    };
    // Once asked for, the save belongs to the application: the bytes may come from the network
    // after the student has closed the viewer, and the photo still reaches the album.
    const QObject* application = QCoreApplication::instance();
    platform::ImageCache::shared().loadData(
        QUrl(url_), application,
        [application, saved](const QByteArray& data, const std::optional<platform::Error>& error) {
            if (error) {
                saved(error);
                return;
            }
            platform::photoAlbum::writeDataToSavedPhotosAlbum(data, application, saved);
        });
}
