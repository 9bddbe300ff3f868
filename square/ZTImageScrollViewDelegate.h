#pragma once

// What a photo page of the viewer tells the viewer.
class ZTImageScrollViewDelegate {
public:
    virtual ~ZTImageScrollViewDelegate() = default;
    // The page was tapped once: the viewer closes.
    virtual void presentLastViewController() {}
};
