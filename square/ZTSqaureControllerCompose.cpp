// The feed's ways to a new topic (the camera button: photos first, or a long press for text
// only) and to the photo viewer.
#include "core/Constant.h"
#include "core/model/ZTTopicItem.h"
#include "core/ui/ZTFetchImageController.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/gestures/LongPressGesture.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "square/ZTImageBrower.h"
#include "square/ZTPhotoBrowerAnimater.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareRefreshHeader.h"

namespace {
// The bar's own items keep 8 points from the edge; the camera picture keeps as much.
constexpr qreal kCameraSidePadding = 8;
}  // namespace

// Created on first use and kept. Setting the delegate here makes the picker's dispatch and
// selection callbacks below all arrive at this controller.
ZTFetchImageController* ZTSqaureController::fetchImageController() {
    if (!fetchImageController_) {
        fetchImageController_ = new ZTFetchImageController(this);
        fetchImageController_->setDelegate(this);
    }
    return fetchImageController_;
}

ZTPhotoBrowerAnimater* ZTSqaureController::photoBrowerAnimater() {
    // Created on first use, then reused by every image tap as the viewer's transitioning delegate.
    if (!photoBrowerAnimater_) photoBrowerAnimater_ = new ZTPhotoBrowerAnimater(this);
    return photoBrowerAnimater_;
}

void ZTSqaureController::setupCameraButton() {
    cameraButton_ = new platform::Button();
    cameraButton_->setObjectName(QStringLiteral("cameraButton"));
    cameraButton_->setAccessibleName(QStringLiteral("发布"));
    cameraButton_->setImage(platform::Image::named(QStringLiteral("nav_camera")));
    cameraButton_->setContentEdgeInsets(QMarginsF(kCameraSidePadding, 0, kCameraSidePadding, 0));
    // Sized after the image and both 8-point insets are set, so the size hint includes the padding
    // on each side.
    cameraButton_->resize(cameraButton_->sizeHint());
    connect(cameraButton_, &platform::Button::clicked, this,
            &ZTSqaureController::cameraButtonClicked);
    // The long press fires after kCameraLongPressMs and opens the text-only compose screen. A
    // plain tap goes to the photo sheet instead.
    auto* press = new platform::LongPressGesture(cameraButton_, kCameraLongPressMs);
    connect(press, &platform::LongPressGesture::recognized, this,
            &ZTSqaureController::cameraButtonLongPressed);
    // The item owns the button.
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(cameraButton_));
}

void ZTSqaureController::cameraButtonClicked() {
    // The limit is set again before each sheet, so it follows Constant::maxSelectAsset() as it
    // stands at the moment of the tap.
    fetchImageController()->setMaxSelectAsset(Constant::maxSelectAsset());
    presentViewController(fetchImageController()->selectPhotoSheet(), true);
}

void ZTSqaureController::cameraButtonLongPressed() {
    // The button is disabled only around the present call and is enabled again once that call
    // returns.
    cameraButton_->setEnabled(false);
    auto* compose = new ZTSquareSendTopicController(ZTSquareSendTopicController::TextOnly);
    compose->setDelegate(this);
    auto* nav = new platform::NavigationController(compose);
    // The navigation controller presents the screen when this screen has one; otherwise this
    // controller presents it. The picker below takes the same route.
    if (platform::NavigationController* own = navigationController())
        own->presentViewController(nav, true);
    else
        presentViewController(nav, true);
    cameraButton_->setEnabled(true);
}

void ZTSqaureController::fetchImageControllerPickerDispath(platform::ViewController* picker) {
    if (platform::NavigationController* own = navigationController())
        own->presentViewController(picker, true);
    else
        presentViewController(picker, true);
}

void ZTSqaureController::fetchImageControllerWillFinishSelect() {
    // Shown when the selection ends, and dismissed in fetchImageControllerFinishSelect once the
    // images arrive.
    ZTHub::progress(this, kConvertingText);
}

void ZTSqaureController::fetchImageControllerFinishSelect(const QList<ZTFetchImage>& images) {
    ZTHub::dismiss(this);
    auto* compose = new ZTSquareSendTopicController(ZTSquareSendTopicController::Photos);
    // The images are handed over before the screen is presented, so the compose screen opens with
    // them already in place.
    compose->images().append(images);
    compose->setDelegate(this);
    presentViewController(new platform::NavigationController(compose), true);
}

void ZTSqaureController::onSendTopicDissmissWithContent(const QString&,
                                                        const QList<ZTFetchImage>&) {
    // The sent content is ignored here. The new topic appears when the feed refreshes from its
    // header.
    refreshHeader()->beginRefreshing();
}

void ZTSqaureController::topicItemCellImageDidClick(ZTTopicItemView*,
                                                    const std::shared_ptr<ZTTopicItem>& topicImte,
                                                    const platform::IndexPath& imageIndexpath) {
    // Without a topic there are no image paths, so no viewer opens.
    if (!topicImte) return;
    auto* viewer = new ZTImageBrower(topicImte->imagePath, imageIndexpath);
    // The delegate and the custom style are both set before presenting, so the animator runs the
    // transition.
    viewer->setTransitioningDelegate(photoBrowerAnimater());
    viewer->setModalPresentationStyle(platform::ViewController::PresentationStyle::Custom);
    presentViewController(viewer, true);
}
