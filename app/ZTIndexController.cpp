/*
 * Builds the signed-out welcome screen from four widgets: a full-size aspect-filled picture, a
 * white strip as high as the status bar, and two buttons stacked near the bottom. viewDidLoad
 * makes the widgets, and layout places them again whenever the root view's geometry changes. Each
 * button's click gets its flow's first screen from the screen factory and presents it as the root
 * of a new navigation controller. layout does nothing until the view has loaded, because the
 * widgets exist only after viewDidLoad.
 */
#include "app/ZTIndexController.h"

#include <QEvent>

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "core/ui/UIImageCommon.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/layout/FollowGeometry.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ScreenFactory.h"

namespace {

// Height of each button; layout also uses it to stack login above register.
constexpr int kButtonHeight = 44;
// Space on each side of the buttons; layout subtracts it twice from the view's width.
constexpr int kButtonSideMargin = 30;

}  // namespace

ZTIndexController::ZTIndexController(QObject* parent) : platform::ViewController(parent) {}

void ZTIndexController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    auto& app = platform::Application::shared();
    // Hidden as the view loads; viewWillAppear hides it again each time the screen returns.
    app.setStatusBarHidden(true, true);
    QWidget* root = view();

    backImageView_ = new platform::ImageView(root);
    backImageView_->setObjectName(QStringLiteral("backImageView"));
    backImageView_->setContentMode(platform::ImageView::ContentMode::AspectFill);
    backImageView_->setImage(platform::Image::named(QStringLiteral("backImage1")));

    // A white strip where the status bar stood, as high as the bar is now.
    statusStrip_ = new QWidget(root);
    statusStrip_->setObjectName(QStringLiteral("statusStrip"));
    statusStrip_->setAutoFillBackground(true);
    QPalette pal = statusStrip_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    statusStrip_->setPalette(pal);
    // The height is read once here; layout only stretches the strip's width.
    statusStrip_->setFixedHeight(app.statusBarHeight());

    // Each button gets the stretchable picture named by image for its normal state and image +
    // "_pre" for its highlighted state.
    auto makeButton = [root](const QString& title, const QString& image, const QColor& text) {
        auto* b = new platform::Button(root);
        b->setTitle(title);
        b->setTitleFont(platform::systemFont(look::kStandardFontPt));
        b->setTitleColor(text);
        b->setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(image));
        b->setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(image + "_pre"),
                              platform::Button::Highlighted);
        b->setAccessibleName(title);
        return b;
    };
    loginButton_ = makeButton(QStringLiteral("登录"), QStringLiteral("index_btn_fill"),
                              Constant::themeColor());
    loginButton_->setObjectName(QStringLiteral("loginButton"));
    connect(loginButton_, &QAbstractButton::clicked, this, [this] { loginButtonClick(); });
    registerButton_ = makeButton(QStringLiteral("注册"), QStringLiteral("index_btn_outline"),
                                 QColor(255, 255, 255));
    registerButton_->setObjectName(QStringLiteral("registerButton"));
    connect(registerButton_, &QAbstractButton::clicked, this, [this] { registerButtonClick(); });

    // Reruns layout whenever the root view's geometry changes, so the widgets made above follow
    // the window.
    platform::followGeometry({root}, this, [this] { layout(); });
}

void ZTIndexController::layout() {
    // Guards calls made before viewDidLoad, while the widget pointers are still null.
    if (!isViewLoaded()) return;
    const int w = view()->width();
    const int h = view()->height();
    backImageView_->setGeometry(0, 0, w, h);
    statusStrip_->setGeometry(0, 0, w, statusStrip_->height());
    // Clamped at 0, so a view narrower than both margins (60 px) gives zero-width buttons rather
    // than a negative width.
    const int bw = std::max(0, w - 2 * kButtonSideMargin);
    // Register ends 60 px above the bottom edge and login ends 16 px above register: for h = 568,
    // register starts at y = 464 and login at y = 404.
    registerButton_->setGeometry(kButtonSideMargin, h - 60 - kButtonHeight, bw, kButtonHeight);
    loginButton_->setGeometry(kButtonSideMargin, registerButton_->y() - 16 - kButtonHeight, bw,
                              kButtonHeight);
}

void ZTIndexController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    platform::Application::shared().setStatusBarHidden(true);
}

void ZTIndexController::present(platform::ViewController* root) {
    // A null screen presents nothing; otherwise the screen becomes the root of a modal navigation
    // stack.
    if (root) presentViewController(new platform::NavigationController(root), true);
}

void ZTIndexController::loginButtonClick() {
    // Found by scene name in the storyboard "Main", whereas sign-up below is made by class name
    // through create.
    platform::ViewController* login = platform::ScreenFactory::instantiateScene(
        QStringLiteral("Main"), QStringLiteral("segument_phonenumber"));
    present(login);
}

void ZTIndexController::registerButtonClick() {
    platform::ViewController* signUp =
        platform::ScreenFactory::create(QStringLiteral("ZTVerificationPhoneNumController"));
    present(signUp);
}
