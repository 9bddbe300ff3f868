#pragma once

#include <QList>
#include <memory>

#include "core/model/ZTAccount.h"
#include "platform/ui/screens/ViewController.h"

class ZTContext;
class ZTStackView;
class ZTVersion;

namespace platform {
struct Error;
class Label;
class StackView;
}  // namespace platform

// The settings list "设置": three groups of two rows (phone number and password, feedback and
// version check, about page and sign-out) and the application's version at the bottom. The
// feedback and version rows are left out in review mode. Every row first tests the reachability
// flag and opens the error screen while it is off.
class ZTSetUpController : public platform::ViewController {
    Q_OBJECT
public:
    // The rows' tags name their actions.
    enum Tag {
        PhoneNumberTag = 1000,
        PasswordTag = 1001,
        FeedbackTag = 1002,
        VersionTag = 1003,
        AboutTag = 1004,
        SignOutTag = 1005,
    };

    explicit ZTSetUpController(QObject* parent = nullptr);

    std::shared_ptr<ZTAccount> userModel() const { return userModel_; }
    // The groups as shown, top first.
    QList<ZTStackView*> groups() const { return groups_; }
    platform::Label* versionLabel() const { return versionLabel_; }

    // A tap on the row with this tag.
    void gesAction(int tag);
    // Pushes the screen onto the settings' stack, animated.
    void Net(platform::ViewController* screen);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void creatUI();
    ZTStackView* addGroup(platform::StackView* stack, const QString& above, int aboveTag,
                          const QString& below, int belowTag);

    void openPhoneNumber();
    void openPassword();
    void openFeedback();
    void openAbout();
    void checkVersion();
    void showVersion(const std::shared_ptr<ZTVersion>& version);
    void confirmSignOut();
    void signOut();
    void initAfterLogout();
    void signOutFailed(const platform::Error& error);
    void signedOut(const std::shared_ptr<ZTContext>& context);

    std::shared_ptr<ZTAccount> userModel_;
    QList<ZTStackView*> groups_;
    platform::Label* versionLabel_ = nullptr;
    // The sign-out is on its way or done: "退出登录" offers nothing (the flag of core/api/ZTSave.h;
    // "退出成功" lets touches through). A failure clears it.
    bool signingOut_ = false;
};
