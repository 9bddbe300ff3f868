#pragma once

#include <memory>

#include "platform/ui/screens/ViewController.h"

class ZTBaseResponseModel;

namespace platform {
class TextView;
}

// The feedback form "意见反馈": free text sent as it stands to the service ("Feedback"); on
// success the form closes back to the settings. It keeps no draft: leaving drops the text.
class ZTFeedbackController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTFeedbackController(QObject* parent = nullptr);

    platform::TextView* mainTextView() const { return mainTextView_; }

    // "提交": closes the keyboard and sends the text.
    void submitAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void creatUI();
    void answered(const std::shared_ptr<ZTBaseResponseModel>& reply);
    void failed();

    platform::TextView* mainTextView_ = nullptr;
    // The text is on its way or the service took it: "提交" sends nothing more (another screen's
    // toast may replace the progress display, the success message lets touches through). A
    // failure clears it.
    bool sent_ = false;
};
