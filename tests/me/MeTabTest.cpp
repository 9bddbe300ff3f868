// The Me tab against the stand-in: the signed-in student's header, what other screens change
// on the shared account showing on return, the page views, and the tab bar coming back.

#include <QImage>

#include "core/Constant.h"
#include "core/model/ZTAccount.h"
#include "me/ZTMyController.h"
#include "me/ZTSetUpController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/me/MeTestSupport.h"

using namespace zt::test;

namespace {

class MeTab : public MeTest {};

TEST_F(MeTab, HeaderShowsTheSignedInStudentWithThePlaceholderAvatar) {
    launch();
    ZTMyController* me = openMeTab();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->userModel(), Constant::globalAccount()) << "the shared object, not a copy";
    EXPECT_EQ(me->nickNameLabel()->text(), "小明");
    EXPECT_EQ(me->schoolNameLabel()->text(), "示例大学");
    EXPECT_EQ(me->mesLabel()->text(), "计算机学院  软件工程  2015");
    EXPECT_EQ(me->userImageView()->image().name(), "avator_placeholder");
    EXPECT_NE(d->find("设置"), nullptr);

    // A part the account lacks is an empty text, never "(null)".
    Constant::globalAccount()->professionName = QString();
    d->tap(me->bakView());
    d->swipeBack();
    EXPECT_EQ(me->mesLabel()->text(), "计算机学院    2015");
}

TEST_F(MeTab, ChangesToTheSharedAccountShowOnReturn) {
    launch();
    ZTMyController* me = openMeTab();
    ASSERT_NE(me, nullptr);
    d->tap(me->bakView());
    ASSERT_TRUE(waitForTop("ZTSetUpController"));

    // What the profile's editors do while the student is away from the tab.
    QImage picked(60, 60, QImage::Format_RGB32);
    picked.fill(Qt::darkGreen);
    Constant::globalAccount()->avatarImage = picked;
    Constant::globalAccount()->nickname = "阿明";
    Constant::globalAccount()->setAvatarUrl(standin->baseUrl() + "/files/sample?name=none.png");

    d->swipeBack();
    ASSERT_EQ(d->topViewController(), me);
    EXPECT_EQ(me->nickNameLabel()->text(), "阿明");
    pause();  // an address load, if one were started, would have had time to land
    EXPECT_EQ(me->userImageView()->image().toImage().pixel(30, 30), QColor(Qt::darkGreen).rgb())
        << "the picture picked in this run wins over the address";
}

TEST_F(MeTab, PageViewsBeginOnEveryAppearanceAndEndOnEveryPush) {
    launch();
    ZTMyController* me = openMeTab();
    ASSERT_NE(me, nullptr);
    auto* tabs = me->tabBarController();
    const auto pageCalls = [this] {
        QStringList out;
        for (const QString& c : analytics.calls)
            if (c.endsWith(":我的页面")) out << c;
        return out;
    };
    EXPECT_EQ(pageCalls(), QStringList({"begin:我的页面"}));

    d->tap(me->bakView());
    ASSERT_TRUE(waitForTop("ZTSetUpController"));
    EXPECT_EQ(pageCalls(), QStringList({"begin:我的页面", "end:我的页面"}));
    EXPECT_TRUE(tabs->isTabBarHidden());

    d->swipeBack();
    EXPECT_EQ(pageCalls(), QStringList({"begin:我的页面", "end:我的页面", "begin:我的页面"}));
    // The tab bar comes back, rising from the bottom edge.
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_LT(tabs->tabBar()->height(), platform::TabBar::kHeight);
    d->advance(platform::TabBarController::kBarAnimationMs);
    EXPECT_EQ(tabs->tabBar()->height(), platform::TabBar::kHeight);

    // Another tab hides the page too.
    d->tap(tabs->tabBar()->button(0));
    EXPECT_EQ(pageCalls().last(), "end:我的页面");
}

TEST_F(MeTab, TheWholeSettingsRowTakesTheTap) {
    launch();
    ZTMyController* me = openMeTab();
    ASSERT_NE(me, nullptr);
    // The row's title and the blank end of the row both open the settings.
    tap("设置");
    ASSERT_TRUE(waitForTop("ZTSetUpController"));
    d->swipeBack();
    const QRect row = me->bakView()->geometry();
    d->tapAt(me->bakView()->mapTo(me->view()->window(), QPoint(row.width() - 60, 20)));
    ASSERT_TRUE(waitForTop("ZTSetUpController"));
}

}  // namespace
