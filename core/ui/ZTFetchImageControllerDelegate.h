#pragma once

#include <QList>

#include "core/ui/ZTFetchImage.h"
#include "platform/foundation/Weak.h"

namespace platform {
class ViewController;
}

// What a screen that asks ZTFetchImageController for photos answers to.
class ZTFetchImageControllerDelegate : public platform::Trackable {
public:
    // The chosen photos, in the order the picker gives them.
    virtual void fetchImageControllerFinishSelect(const QList<ZTFetchImage>& images) = 0;
    // A picker was made: present it (modally, over the screen). It is the delegate's from here:
    // presentViewController takes it.
    virtual void fetchImageControllerPickerDispath(platform::ViewController* picker) = 0;
    // Optional: the album choice was made and the photos are being converted.
    virtual void fetchImageControllerWillFinishSelect() {}
};
