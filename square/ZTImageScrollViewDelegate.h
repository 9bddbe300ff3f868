#pragma once

#include "platform/foundation/Weak.h"

// What a photo page of the viewer tells the viewer.
class ZTImageScrollViewDelegate : public platform::Trackable {
public:
    virtual ~ZTImageScrollViewDelegate() = default;
    // The page was tapped once: the viewer closes.
    virtual void presentLastViewController() {}
};
