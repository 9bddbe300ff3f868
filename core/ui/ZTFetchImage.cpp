/*
 * Hands a picked photo to callers, taken from its album entry when one is kept and otherwise from
 * the stored picture.
 */
#include "core/ui/ZTFetchImage.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/screens/Window.h"

void ZTFetchImage::sourceImageWithHandler(
    const std::function<void(const platform::Image&)>& handler) const {
    if (!handler) return;
    handler(photoAsset ? photoAsset->fullScreenImage(platform::Window::logicalScreenSize())
                       : oringalImage);
}

void ZTFetchImage::thumbnailImageWtihSize(
    QSizeF, const QObject* owner, std::function<void(const platform::Image&)> handler) const {
    if (!handler) return;
    if (photoAsset) {
        handler(photoAsset->aspectRatioThumbnail());
        return;
    }
    // The image and handler are copied into the task, so the task does not depend on this object
    // still existing when it runs.
    platform::dispatch::main(
        owner, [image = oringalImage, handler = std::move(handler)] { handler(image); });
}
