/*
 * Builds the phone-number sign-in scene in code and hands the sign-in to ZTLoginAction::byPhone,
 * which reads both fields and uses signingIn_ to block a second request. The link button pushes
 * the student-number sign-in onto the same navigation stack. The left bar button dismisses this
 * screen instead of popping it.
 */
#include "account/ZTLoginPhoneController.h"

#include <QVBoxLayout>

#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "account/ZTLoginAction.h"
#include "account/ZTLoginStudentNumberController.h"
#include "core/Constant.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTBlueButton.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationController.h"

ZTLoginPhoneController::ZTLoginPhoneController(QObject* parent) : platform::ViewController(parent) {
    setTitle(QStringLiteral("手机号登录"));
}

// The scene: the two fields, the sign-in button and the link to the student-number sign-in.
void ZTLoginPhoneController::loadView() {
    auto* view = new QWidget();
    look::setBackgroundColor(view, Constant::grayBackgroundColor());

    phoneTextField_ = account::formField(QStringLiteral("填写手机号码"), view);
    phoneTextField_->setObjectName(QStringLiteral("phoneTextField"));
    passwordTextField_ = account::formField(QStringLiteral("填写密码"), view);
    passwordTextField_->setObjectName(QStringLiteral("passwordTextField"));
    passwordTextField_->setEchoMode(QLineEdit::Password);
    auto* login = new ZTBlueButton(view);
    login->setTitle(QStringLiteral("登录"));
    login->setObjectName(QStringLiteral("loginButton"));
    loginButton_ = login;

    auto* student = new platform::Button(view);
    student->setTitle(QStringLiteral("学号登录"));
    student->setTitleColor(Constant::themeColor());
    student->setTitleFont(platform::systemFont(look::kTitleFontPt));
    // Fixed at the size its title needs, so the form's layout cannot stretch the link.
    student->setFixedSize(student->sizeHint());
    studentNumberButton_ = student;

    // The student link fills the first end slot and the second stays empty; the student-number
    // screen fills both.
    account::signInForm(view, phoneTextField_, passwordTextField_, login)
        .gap(account::kFieldGapPt)
        .ends(student, nullptr)
        .end();

    // The lambdas have this as their context object, so Qt drops the connections when the
    // controller is destroyed.
    connect(login, &QAbstractButton::clicked, this, [this]() { loginButtonClick(); });
    connect(student, &QAbstractButton::clicked, this, [this]() { studentNumberButtonClick(); });
    setView(view);
}

void ZTLoginPhoneController::viewDidLoad() {
    // Fonts are set here because the fields only exist once loadView has run.
    phoneTextField_->setFont(platform::systemFont(look::kTitleFontPt));
    passwordTextField_->setFont(platform::systemFont(look::kTitleFontPt));
    account::useNumberPad(phoneTextField_);
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this]() { dismissController(); }));
}

void ZTLoginPhoneController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // Runs each time the screen appears, not only on the first load, so the status bar is shown
    // again after any screen that hid it.
    platform::Application::shared().setStatusBarHidden(false);
}

void ZTLoginPhoneController::loginButtonClick() {
    // A fresh action is built for each tap. The only state kept between taps is signingIn_, so a
    // tap while Login is out or accepted does nothing.
    ZTLoginAction::byPhone().run(this, phoneTextField_, passwordTextField_, signingIn_);
}

void ZTLoginPhoneController::studentNumberButtonClick() {
    // Pushed, not presented: its back button and its phone-number link both pop back to this
    // screen.
    push(new ZTLoginStudentNumberController(), true);
}

void ZTLoginPhoneController::dismissController() {
    // Dismissed rather than popped, since this screen is the root of its stack and there is
    // nothing under it to pop to.
    dismissViewController(true);
}
