#pragma once

#include "platform/ui/screens/ViewController.h"

namespace platform {
class ImageView;
}

// The screen pushed in place of a network action while the network is off: the picture
// "webErrorImage", scaled to fit, over the whole view. The back button leaves it.
class ZTErrorViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTErrorViewController(QObject* parent = nullptr);
    platform::ImageView* imageView();

protected:
    void viewDidLoad() override;

private:
    platform::ImageView* imageView_ = nullptr;
};
