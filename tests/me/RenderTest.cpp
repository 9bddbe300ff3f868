// Renders of the Me screens for a person to look at (<build>/screens/me_*.png).

#include "me/ZTAboutOursController.h"
#include "me/ZTFeedbackController.h"
#include "me/ZTMyController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextView.h"
#include "tests/me/MeTestSupport.h"

using namespace zt::test;

namespace {

class MeRender : public MeTest {};

TEST_F(MeRender, MeTabSettingsFeedbackAndAbout) {
    launch();
    ZTMyController* me = openMeTab();
    ASSERT_NE(me, nullptr);
    d->advance(platform::TabBarController::kBarAnimationMs);
    EXPECT_FALSE(d->renderWindow("me_tab").isEmpty());

    d->tap(me->bakView());
    ASSERT_TRUE(waitForTop("ZTSetUpController"));
    EXPECT_FALSE(d->renderWindow("me_settings").isEmpty());

    tap("意见反馈");
    ASSERT_TRUE(waitForTop("ZTFeedbackController"));
    auto* form = qobject_cast<ZTFeedbackController*>(d->topViewController());
    d->type(form->mainTextView(), QStringLiteral("希望图书馆周末也能开放到晚上十点。"));
    EXPECT_FALSE(d->renderWindow("me_feedback").isEmpty());
    d->swipeBack();

    tap("关于我们");
    ASSERT_TRUE(waitForTop("ZTAboutOursController"));
    ASSERT_TRUE(d->waitFor([&] { return !d->hudVisible(); }, 30000));
    pause(500);  // the page paints
    EXPECT_FALSE(d->renderWindow("me_about").isEmpty());
}

TEST_F(MeRender, SettingsInReviewMode) {
    platform::UserDefaults::standard().setValue(QStringLiteral("time"), "qvzzss");
    launch();
    ASSERT_NE(openSettings(), nullptr);
    EXPECT_FALSE(d->renderWindow("me_settings_review").isEmpty());
}

}  // namespace
