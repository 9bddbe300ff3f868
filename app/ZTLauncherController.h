#pragma once

#include <QString>
#include <memory>

#include "platform/ui/screens/ViewController.h"

class ZTVersion;

namespace platform {
class ActivityIndicatorView;
class ImageView;
struct Error;
}  // namespace platform

// The first screen of every run: the start picture with a spinning indicator while it asks the
// service which versions it accepts ("Version"), demands or offers an update when the
// application is too old, opens or resumes the session ("Init") and hands the window over to
// the tabs (or the payment page) for a signed-in session, to the welcome screen otherwise.
// A failure of either request leaves an alert without buttons: there is no way on.
class ZTLauncherController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTLauncherController(QObject* parent = nullptr);

    platform::ImageView* backImageView() const { return backImageView_; }
    platform::ActivityIndicatorView* actView();

    // The version decision for the record.
    void compareVersion(const std::shared_ptr<ZTVersion>& version);
    void alertForceUpdate();
    void alertUpdateView();
    // The session start ("Init") and the choice of the window's root.
    void toIndexController();
    void alertAccessError(const QString& reason);

protected:
    void viewDidLoad() override;

private:
    void layout();
    void openStore();
    void presentOverAll(platform::ViewController* alert);

    platform::ImageView* backImageView_ = nullptr;
    platform::ActivityIndicatorView* actView_ = nullptr;
};
