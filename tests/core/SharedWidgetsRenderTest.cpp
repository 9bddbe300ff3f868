// PNG renders of the shared widgets, the heads-up display and alerts, under
// <build>/screens/, for a person to look at (they are not compared pixel by pixel). Each test
// checks only that the render was written and is not blank.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/Constant.h"
#include "core/ui/CustomBigButton.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/UIImageCommon.h"
#include "core/ui/UILabelStyle.h"
#include "core/ui/UITextFieldExtension.h"
#include "core/ui/UIViewExtension.h"
#include "core/ui/ZTAlertController.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTErrorViewController.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRedButton.h"
#include "core/ui/ZTSubTitleLabel.h"
#include "core/ui/ZTTitleLabel.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/support/Driver.h"

namespace {

// Loads the written PNG and stops this helper, not the whole test, if it can't be read. It then
// samples every seventh pixel on both axes and compares each one with the top-left pixel, stopping
// at the first that differs. A 100 x 100 render is checked at 15 x 15 = 225 points. A render that
// is one flat colour fails, and so could one whose only detail falls between the sampled points.
void expectRendered(const QString& path) {
    QImage img(path);
    ASSERT_FALSE(img.isNull()) << path.toStdString();
    // Not one flat colour.
    const QRgb first = img.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < img.height() && !varied; y += 7)
        for (int x = 0; x < img.width() && !varied; x += 7) varied = img.pixel(x, y) != first;
    EXPECT_TRUE(varied) << path.toStdString();
}

// The application's bar look, as its start-up sets it.
void themeBars() {
    // Changes the shared bar appearance, so every test that calls this resets it to a default
    // Appearance at its end to keep later tests unaffected.
    platform::NavigationBar::appearance().backgroundImage =
        UIImageCommon::imageWithColor(Constant::themeColor());
    platform::NavigationBar::appearance().titleColor = Qt::white;
    platform::NavigationBar::appearance().tintColor = Qt::white;
}

// Builds one screen that stacks every shared widget vertically for the renders. Every widget is
// parented to the controller's view, and the caller passes the returned controller on to the
// driver.
platform::ViewController* widgetsScreen() {
    auto* vc = new platform::ViewController();
    vc->setTitle(QStringLiteral("控件"));
    QWidget* v = vc->view();
    auto* layout = new QVBoxLayout(v);
    layout->setContentsMargins(10, 20, 10, 20);
    layout->setSpacing(12);
    auto* title = new ZTTitleLabel(v);
    title->setText(QStringLiteral("请输入手机号码"));
    auto* sub = new ZTSubTitleLabel(v);
    sub->setText(QStringLiteral("我们将向该号码发送验证码短信"));
    auto* field = new platform::TextField(v);
    field->setPlaceholderText(QStringLiteral("手机号码"));
    field->setFixedHeight(44);
    field->setStyleSheet("background: transparent;");
    UITextFieldExtension::addPadding(field);
    // The field is moved into a fixed-height box and given its own 355-wide geometry. The layout
    // then sizes only the box, and does not resize the field itself.
    auto* fieldBox = new QWidget(v);
    fieldBox->setFixedHeight(44);
    field->setParent(fieldBox);
    field->setGeometry(0, 0, 355, 44);
    auto* blue = new ZTBlueButton(v);
    blue->setTitle(QStringLiteral("下一步"));
    blue->setFixedHeight(44);
    auto* red = new ZTRedButton(v);
    red->setTitle(QStringLiteral("断开连接"));
    red->setFixedHeight(44);
    auto* off = new ZTBlueButton(v);
    off->setTitle(QStringLiteral("登录"));
    off->setEnabled(false);
    off->setFixedHeight(44);
    // The row is laid out by hand: the title at x 15, 100 wide, and the right-aligned value from x
    // 120 to 340. appendSeparator adds the one-pixel bottom line that follows the row's size.
    auto* row = new QWidget(v);
    row->setFixedHeight(44);
    auto* rowTitle = new platform::Label(QStringLiteral("昵称"), row);
    rowTitle->setFont(platform::systemFont(15));
    rowTitle->setGeometry(15, 0, 100, 44);
    auto* rowValue = new platform::Label(QStringLiteral("小明 Xiaoming 😀"), row);
    UILabelStyle::userInfoStyle(rowValue);
    rowValue->setAlignment(Qt::AlignRight);
    rowValue->setGeometry(120, 0, 220, 44);
    UIViewExtension::appendSeparator(row);
    auto* wrap = new platform::Label(v);
    wrap->setFont(platform::systemFont(15));
    wrap->setNumberOfLines(0);
    // Mixes a tag, an entity-free dash and a long unbroken word, so the render shows whether
    // markup appears as plain text and whether long words wrap inside the width.
    wrap->setText(
        QStringLiteral("今天在图书馆三楼自习，窗外的银杏叶全黄了。"
                       "<b>不是标签</b> — plain text with a verylongwordthatmustbreak."));
    auto* big = new CustomBigButton(v);
    big->setImage(platform::Image::named("like_press"));
    big->setTitle(QStringLiteral("赞 12"));
    big->setTitleColor(QColor(102, 102, 102));
    // The order of this list is the top-to-bottom order on screen. The stretch added afterwards
    // keeps them packed at the top.
    for (QWidget* w :
         std::initializer_list<QWidget*>{title, sub, fieldBox, blue, red, off, row, wrap, big})
        layout->addWidget(w);
    layout->addStretch();
    return vc;
}

// Four tabs, each wrapping its root in a navigation controller. Only the first root carries the
// widget screen, and the other three are empty controllers that just give the tab bar its items.
TEST(SharedWidgetsRender, WidgetsInANavigationStackWithTabs) {
    zt::test::Driver d;
    themeBars();
    auto* tabs = new platform::TabBarController();
    QList<platform::ViewController*> navs;
    const QStringList titles = {"首页", "广场", "生活", "我的"};
    const QStringList images = {"tab_home", "tab_square", "tab_life", "tab_my"};
    for (int i = 0; i < 4; ++i) {
        platform::ViewController* root = i == 0 ? widgetsScreen() : new platform::ViewController();
        root->setTitle(titles[i]);
        auto* nav = new platform::NavigationController(root);
        nav->tabBarItem()->setTitle(titles[i]);
        nav->tabBarItem()->setImage(platform::Image::named(images[i]));
        // The selected picture is the normal name plus "_pre"; each of these names is checked to
        // exist in SharedWidgetsTest.
        nav->tabBarItem()->setSelectedImage(platform::Image::named(images[i] + "_pre"));
        // Black is set with the flag false and the theme colour with it true, so the render shows
        // both title colours across the bar.
        nav->tabBarItem()->setTitleColor(Qt::black, false);
        nav->tabBarItem()->setTitleColor(Constant::themeColor(), true);
        navs.append(nav);
    }
    tabs->setViewControllers(navs);
    tabs->tabBar()->setBackgroundImage(UIImageCommon::imageNamedWithCapInsets("tab"));
    d.show(tabs);
    // navs holds only the NavigationController objects appended in the loop, so this cast matches
    // the real type.
    auto* root = static_cast<platform::NavigationController*>(navs[0])->topViewController();
    // The bar button is added after the window is shown. settle then lets the bar lay it out
    // before the render.
    root->navigationItem()->setRightBarButtonItem(
        UIBarButtonItemThemeButton::themeButtonWith(QStringLiteral("提交"), root, [] {}));
    d.settle();
    expectRendered(d.renderWindow("ui_widgets_tabs"));

    auto* err = new ZTErrorViewController();
    // The tab bar is hidden before the error screen is pushed, so the second render shows that
    // screen without tabs.
    tabs->setTabBarHidden(true, false);
    static_cast<platform::NavigationController*>(navs[0])->pushViewController(err, false);
    d.settle();
    expectRendered(d.renderWindow("ui_error_screen"));
    platform::NavigationBar::appearance() = platform::NavigationBar::Appearance();
}

// The HUD calls go in sequence on one window: a toast, then a progress overlay rendered after the
// driver advances 250 ms, then a success replacing it. Finally a long toast followed at once by a
// success shows what the second call leaves on screen.
TEST(SharedWidgetsRender, HeadsUpDisplayKinds) {
    zt::test::Driver d;
    themeBars();
    auto* screen = widgetsScreen();
    d.showInNavigation(screen);
    ZTHub::toast(QStringLiteral("手机号码格式不正确"));
    expectRendered(d.renderWindow("ui_hud_toast"));
    ZTHub::progress(screen, QStringLiteral("正在登录..."));
    d.advance(250);
    expectRendered(d.renderWindow("ui_hud_progress"));
    ZTHub::success(QStringLiteral("修改成功"), 1);
    expectRendered(d.renderWindow("ui_hud_success_after_progress"));
    ZTHub::toast(QStringLiteral("一条很长的提示文字，用来看换行是否完整而且没有被截断的样子"));
    ZTHub::success(QStringLiteral("发送成功"), 1);
    expectRendered(d.renderWindow("ui_hud_success_after_toast"));
    platform::NavigationBar::appearance() = platform::NavigationBar::Appearance();
}

// Each alert is rendered and then dismissed by tapping its button before the next is presented, so
// only one alert is up at a time. The last one has no actions and is left presented when the test
// ends.
TEST(SharedWidgetsRender, AlertsAndSheets) {
    zt::test::Driver d;
    themeBars();
    auto* screen = widgetsScreen();
    d.showInNavigation(screen);
    auto* a = new platform::AlertController(QStringLiteral("温馨提示"),
                                            QStringLiteral("确定要向 138****0000 发送验证码吗？"));
    a->addAction(QStringLiteral("确定"));
    a->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    screen->presentViewController(a, true);
    d.settle();
    expectRendered(d.renderWindow("ui_alert_two_actions"));
    d.tapAlertAction(QStringLiteral("取消"));

    auto* f = new platform::AlertController(QStringLiteral("修改昵称"), QString());
    // Each text field is set up through a callback that receives its QLineEdit. The second field
    // is filled in and put in password mode, so the render shows masked characters.
    f->addTextField([](QLineEdit* e) { e->setPlaceholderText(QStringLiteral("请输入昵称")); });
    f->addTextField([](QLineEdit* e) {
        e->setText("secret");
        e->setEchoMode(QLineEdit::Password);
    });
    f->addAction(QStringLiteral("保存"));
    f->addAction(QStringLiteral("删除"), platform::AlertAction::Style::Destructive);
    f->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    screen->presentViewController(f, true);
    d.settle();
    expectRendered(d.renderWindow("ui_alert_fields"));
    d.tapAlertAction(QStringLiteral("取消"));

    // An action sheet with null title and message, to show how the sheet lays out with buttons
    // only.
    auto* s = new platform::AlertController(QString(), QString(),
                                            platform::AlertController::Style::ActionSheet);
    s->addAction(QStringLiteral("拍照"));
    s->addAction(QStringLiteral("从手机相册选择"));
    s->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    screen->presentViewController(s, true);
    d.settle();
    expectRendered(d.renderWindow("ui_action_sheet"));
    d.tapAlertAction(QStringLiteral("取消"));

    // The error alert is dismissed by tapping "确定", the title its one button has here.
    screen->presentViewController(ZTAlertController::errorMessage(QStringLiteral("密码错误")),
                                  true);
    d.settle();
    expectRendered(d.renderWindow("ui_error_alert"));
    d.tapAlertAction(QStringLiteral("确定"));
    screen->presentViewController(
        new platform::AlertController(
            QStringLiteral("提示"),
            QStringLiteral("无法连接到网络，请检查网络配置   原因:未能连接到服务器。")),
        true);
    d.settle();
    expectRendered(d.renderWindow("ui_alert_no_actions"));
    platform::NavigationBar::appearance() = platform::NavigationBar::Appearance();
}

}  // namespace
