// Renders of the first screens for a person to look at (<build>/screens/*.png): the launcher
// while the version request runs, the welcome screen, and the tab bar of a signed-in session.
#include <QImage>

#include "app/ZTIndexController.h"
#include "app/ZTLauncherController.h"
#include "app/ZTRootViewController.h"
#include "home/ZTHomeNewsCell.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/CarouselView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/app/AppFixture.h"

using namespace zt::test;

TEST_F(AppRun, RenderTheLauncherTheIndexScreenAndTheTabBar) {
    const QString version =
        QStringLiteral(R"({"BaseAddress":"%1/api","LastVersion":2.1,"MinVersion":1.0})")
            .arg(standin.baseUrl());
    standin.hold("Version", 200, version);  // the launcher stays up until released
    launch();
    auto* launcher = rootAs<ZTLauncherController>();
    ASSERT_TRUE(launcher);
    EXPECT_TRUE(launcher->actView()->isAnimating());
    EXPECT_EQ(launcher->actView()->geometry(), QRect(375 - 50, 667 - 50, 50, 50));
    EXPECT_TRUE(platform::Application::shared().isNetworkActivityIndicatorVisible());
    const QImage launch(driver->renderWindow("app_launcher"));
    EXPECT_FALSE(launch.isNull());
    standin.release("Version");

    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    driver->settle();
    driver->renderWindow("app_index");
    auto* index = rootAs<ZTIndexController>();
    EXPECT_EQ(index->backImageView()->geometry(), QRect(0, 0, 375, 667));
    EXPECT_TRUE(index->loginButton()->isVisible());
    EXPECT_TRUE(index->registerButton()->isVisible());

    app->setRootController();
    driver->settle();
    auto* tabs = rootAs<ZTRootViewController>();
    ASSERT_TRUE(tabs);
    // The Home tab with its news rows and its first slide's picture, not the moment before the
    // replies land.
    ASSERT_TRUE(driver->waitFor([&] {
        auto* slides = driver->find<platform::CarouselView>();
        if (!slides || !driver->find<ZTHomeNewsCell>()) return false;
        QWidget* page = slides->itemView(slides->currentIndex());
        auto* picture = page ? qobject_cast<platform::ImageView*>(page) : nullptr;
        if (!picture && page) picture = page->findChild<platform::ImageView*>();
        return picture && !picture->image().isNull() && picture->image().name().isEmpty();
    }));
    driver->settle();
    driver->renderWindow("app_tabs");
    driver->render(tabs->tabBar(), "app_tabbar");
    EXPECT_EQ(tabs->tabBar()->count(), 4);
    EXPECT_FALSE(tabs->tabBar()->backgroundImage().isNull());
}

TEST_F(AppRun, TheIndexScreensButtonsOpenTheirFlowsAndTheStatusBarStaysHidden) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    for (const QString& button : {QStringLiteral("登录"), QStringLiteral("注册")}) {
        SCOPED_TRACE(button.toStdString());
        ASSERT_TRUE(driver->tap(button));
        auto* presented = root()->presentedViewController();
        ASSERT_TRUE(qobject_cast<platform::NavigationController*>(presented));
        ASSERT_EQ(driver->navigationStack().size(), 1);
        platform::Application::shared().setStatusBarHidden(false);

        // Closing the flow brings the welcome screen back with the status bar hidden again.
        driver->navigationStack().first()->dismissViewController(true);
        driver->settle();
        EXPECT_FALSE(root()->presentedViewController());
        EXPECT_TRUE(platform::Application::shared().isStatusBarHidden());
    }
}
