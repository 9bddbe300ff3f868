/*
 * The offline screen: an error picture, scaled to fit, that fills the whole view.
 */
#include "core/ui/ZTErrorViewController.h"

#include "platform/ui/controls/ImageView.h"
#include "platform/ui/layout/Column.h"

ZTErrorViewController::ZTErrorViewController(QObject* parent) : platform::ViewController(parent) {}

platform::ImageView* ZTErrorViewController::imageView() {
    // The view is made on first use, so the picture loads only when it is first asked for, and
    // later calls return the same view.
    if (!imageView_) {
        imageView_ =
            new platform::ImageView(platform::Image::named(QStringLiteral("webErrorImage")));
        imageView_->setObjectName(QStringLiteral("webErrorImage"));
        imageView_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    }
    return imageView_;
}

void ZTErrorViewController::viewDidLoad() {
    platform::Column(view()).fill(imageView());
}
