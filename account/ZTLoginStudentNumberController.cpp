/*
 * Builds the student-number sign-in inside a scroll view's content once the view has loaded, in
 * three steps: the views, the navigation bar, then the button connections. Sign-in goes to
 * ZTLoginAction::byStudentNumber, with signingIn_ blocking a second request. Of the two links, one
 * pops back to the phone-number screen and the other pushes the password-recovery scene from the
 * storyboard "Main".
 */
#include "account/ZTLoginStudentNumberController.h"

#include <QVBoxLayout>

#include "account/AccountScenes.h"
#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "account/ZTLoginAction.h"
#include "core/Constant.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTBlueButton.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ScreenFactory.h"

namespace {

// A themed, text-only button sized to its title, used for the two links under the form.
platform::Button* linkButton(const QString& title, QWidget* parent) {
    auto* b = new platform::Button(parent);
    b->setTitle(title);
    b->setTitleColor(Constant::themeColor());
    b->setTitleFont(platform::systemFont(look::kTitleFontPt));
    b->setFixedSize(b->sizeHint());
    return b;
}

}  // namespace

ZTLoginStudentNumberController::ZTLoginStudentNumberController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTLoginStudentNumberController::viewDidLoad() {
    setTitle(QStringLiteral("学号登录"));
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    // Must run before bindSignal, which connects the buttons created here; the pointers are null
    // until then.
    setupViews();
    steupNavi();
    bindSignal();
}

void ZTLoginStudentNumberController::setupViews() {
    rootView_ = account::rootScrollView(view());
    // The form goes into the scroll view's content widget, not into the screen's view itself.
    QWidget* content = rootView_->contentView();

    studentNumberTextField_ = account::formField(QStringLiteral("填写学号"), content);
    studentNumberTextField_->setObjectName(QStringLiteral("studentNumberTextField"));
    account::useNumberPad(studentNumberTextField_);
    passwordTextField_ = account::formField(QStringLiteral("填写密码"), content);
    passwordTextField_->setObjectName(QStringLiteral("passwordTextField"));
    passwordTextField_->setEchoMode(QLineEdit::Password);
    loginButton_ = new ZTBlueButton(content);
    loginButton_->setTitle(QStringLiteral("登录"));
    phoneNumberLoginNaviButton_ = linkButton(QStringLiteral("手机号码登录"), content);
    forgetNaviButton_ = linkButton(QStringLiteral("忘记密码?"), content);

    // Both end slots are filled: the phone-number link first, the recovery link second.
    account::signInForm(content, studentNumberTextField_, passwordTextField_, loginButton_)
        .gap(account::kFieldGapPt)
        .ends(phoneNumberLoginNaviButton_, forgetNaviButton_)
        .end();
}

void ZTLoginStudentNumberController::steupNavi() {
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this]() { dismissController(); }));
}

void ZTLoginStudentNumberController::bindSignal() {
    connect(loginButton_, &QAbstractButton::clicked, this, [this]() { loginButtonClick(); });
    connect(phoneNumberLoginNaviButton_, &QAbstractButton::clicked, this, [this]() {
        // Pops only when the screen sits on a navigation stack; without one, the tap does nothing.
        if (auto* nav = navigationController()) nav->popViewController(true);
    });
    connect(forgetNaviButton_, &QAbstractButton::clicked, this, [this]() {
        // Runs before each lookup, since instantiateScene finds the recovery scene by its name in
        // "Main".
        account::registerAccountScenes();
        push(platform::ScreenFactory::instantiateScene(QStringLiteral("Main"),
                                                       account::kForgetPasswordScene),
             true);
    });
}

void ZTLoginStudentNumberController::loginButtonClick() {
    ZTLoginAction::byStudentNumber().run(this, studentNumberTextField_, passwordTextField_,
                                         signingIn_);
}

void ZTLoginStudentNumberController::dismissController() {
    // Back does the same as the phone-number link: it pops to that screen and leaves the modal
    // stack open.
    if (auto* nav = navigationController()) nav->popViewController(true);
}
