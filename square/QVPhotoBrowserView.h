#pragma once

#include "platform/foundation/Weak.h"

#include <QString>
#include <QWidget>

#include "platform/image/Image.h"

#include "square/ZTImageScrollViewDelegate.h"
namespace platform {
class ImageView;
class LongPressGesture;
class TapGesture;
class ZoomScrollView;
class ZoomedPicture;
}  // namespace platform

// One page of the photo viewer: the photo fitted to the page's width in a zoom container. A
// pinch or a double tap zooms (the double tap once the photo has loaded), a single tap closes the
// viewer once no second tap followed, a long press offers to save the photo to the album. Zoomed
// past the page-sized picture's pixels, the part in sight is decoded sharp, at the screen's
// pixels (platform::ZoomedPicture), over the page-sized picture scaled.
class QVPhotoBrowserView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSaveTitle = QStringLiteral("保存");
    static constexpr float kMinimumZoomScale = 0.8f;
    static constexpr double kLeastMaximumZoomScale = 1.5;

    explicit QVPhotoBrowserView(const QRect& frame, QWidget* parent = nullptr);

    // Not owned (the viewer, which owns the page).
    void setMyDelegate(ZTImageScrollViewDelegate* delegate) { myDelegate_ = delegate; }
    // Starts loading the photo at the page's width, showing until it arrives the picture that
    // is already in memory for the address (the card's thumbnail), else the placeholder.
    void setImageWithURL(const QString& url, const platform::Image& placeholder);
    bool hasLoadedImage() const { return hasLoadedImage_; }

    platform::ZoomScrollView* scrollview() const { return scrollview_; }
    platform::ImageView* imageview() const { return imageview_; }
    platform::ZoomedPicture* zoomedPicture() const { return zoomedPicture_; }
    platform::TapGesture* doubleTap() const { return doubleTap_; }
    platform::TapGesture* singleTap() const { return singleTap_; }
    platform::LongPressGesture* longPress() const { return longPress_; }

    // Fits the picture to the page's width at zoom 1.0 (every layout pass, and when the photo
    // arrives).
    void adjustFrames();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void doubleTapped(QPointF position);
    void singleTapped();
    void longPressed();
    void save();

    platform::Weak<ZTImageScrollViewDelegate> myDelegate_;
    QString url_;
    platform::ZoomScrollView* scrollview_;
    platform::ImageView* imageview_;
    platform::ZoomedPicture* zoomedPicture_;
    platform::TapGesture* doubleTap_;
    platform::TapGesture* singleTap_;
    platform::LongPressGesture* longPress_;
    bool hasLoadedImage_ = false;
};
