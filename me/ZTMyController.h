#pragma once

#include <memory>

#include "core/model/ZTAccount.h"
#include "platform/ui/screens/ViewController.h"

class QWidget;

namespace platform {
class ImageView;
class Label;
class StackView;
}  // namespace platform

// The Me tab's screen: the signed-in student's header (avatar, nickname, school and a line of
// department, profession and grade) and the row "设置". It keeps the global account object it
// was made with and shows that object's fields anew every time it appears, so what the editors
// change in place shows on return.
class ZTMyController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTMyController(QObject* parent = nullptr);

    std::shared_ptr<ZTAccount> userModel() const { return userModel_; }

    // The views, made on first use.
    platform::ImageView* userImageView();
    platform::Label* nickNameLabel();
    platform::Label* schoolNameLabel();
    platform::Label* mesLabel();
    platform::StackView* mainStackView();
    // The header block and the settings row: the two tap targets.
    QWidget* indView();
    QWidget* bakView();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void creatUI();
    void action();
    void refresh();
    void openProfile();
    void openSettings();

    std::shared_ptr<ZTAccount> userModel_;
    platform::ImageView* userImageView_ = nullptr;
    platform::Label* nickNameLabel_ = nullptr;
    platform::Label* schoolNameLabel_ = nullptr;
    platform::Label* mesLabel_ = nullptr;
    platform::StackView* mainStackView_ = nullptr;
    QWidget* indView_ = nullptr;
    QWidget* bakView_ = nullptr;
};
