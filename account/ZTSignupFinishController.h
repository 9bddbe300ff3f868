#pragma once

#include "platform/ui/screens/ViewController.h"

class ZTBlueButton;
class ZTSubTitleLabel;
class ZTTitleLabel;
namespace platform {
class ImageView;
}

// Sign-up, step 5 of 5: the welcome page. Its button opens the four tabs in place of
// everything the window showed.
class ZTSignupFinishController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTSignupFinishController(QObject* parent = nullptr);

    ZTTitleLabel* titleView() const { return titleView_; }
    ZTSubTitleLabel* subTitleView() const { return subTitleView_; }
    platform::ImageView* bannerImageView() const { return bannerImageView_; }
    ZTBlueButton* nextButton() const { return nextButton_; }

    void nextButtonClick();

protected:
    void viewDidLoad() override;

private:
    ZTTitleLabel* titleView_ = nullptr;
    ZTSubTitleLabel* subTitleView_ = nullptr;
    platform::ImageView* bannerImageView_ = nullptr;
    ZTBlueButton* nextButton_ = nullptr;
};
