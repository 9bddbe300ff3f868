// Renders of the Me screens for a person to look at (<build>/screens/me_*.png).

#include "me/ZTAboutOursController.h"
#include "me/ZTFeedbackController.h"
#include "me/ZTGenderActionSheet.h"
#include "me/ZTLabelItemCell.h"
#include "me/ZTMyController.h"
#include "me/ZTRegionsPicker.h"
#include "me/ZTSchollPeriodPicker.h"
#include "me/ZTUserInfoBirthdayController.h"
#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoLabelController.h"
#include "me/ZTUserInfoQRCodeController.h"
#include "me/ZTUserInfoSignController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/screens/Overlay.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/me/MeTestSupport.h"

using namespace zt::test;

namespace {

// Adds nothing to MeTest. Each test here only checks that renderWindow returns a non-empty result
// for each screen it names.
class MeRender : public MeTest {};

TEST_F(MeRender, MeTabSettingsFeedbackAndAbout) {
    launch();
    ZTMyController* me = openMeTab();
    ASSERT_NE(me, nullptr);
    // Waiting out the tab bar animation makes the render show the bar at rest.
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
    // The about page shows a progress indicator while it loads, so the test waits up to 30000 ms
    // for it to go. It then pauses 500 ms so the content can paint.
    ASSERT_TRUE(d->waitFor([&] { return !d->hudVisible(); }, 30000));
    pause(500);  // the page paints
    EXPECT_FALSE(d->renderWindow("me_about").isEmpty());
}

TEST_F(MeRender, SettingsInReviewMode) {
    // The "time" default is set before launch(), so the settings screen is built the way the test
    // name calls review mode.
    platform::UserDefaults::standard().setValue(QStringLiteral("time"), "qvzzss");
    launch();
    ASSERT_NE(openSettings(), nullptr);
    EXPECT_FALSE(d->renderWindow("me_settings_review").isEmpty());
}

TEST_F(MeRender, ProfileAndItsEditors) {
    // Each push and pop below is given 600 ms before the next step.
    constexpr int kTransitionMs = 600;
    launch();
    ASSERT_NE(openProfile(), nullptr);
    EXPECT_FALSE(d->renderWindow("me_profile").isEmpty());

    tap("昵称");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoNicknameController"));
    EXPECT_FALSE(d->renderWindow("me_nickname").isEmpty());
    tap("返回");
    d->advance(kTransitionMs);

    tap("个性签名");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoSignController"));
    EXPECT_FALSE(d->renderWindow("me_signature").isEmpty());
    tap("返回");
    d->advance(kTransitionMs);

    tap("年龄与星座");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoBirthdayController"));
    auto* birthday = qobject_cast<ZTUserInfoBirthdayController*>(d->topViewController());
    // By this arithmetic row 0 is the year 1900, so the chosen row is the year twenty years before
    // the clock's current year.
    d->turnWheel(birthday->birthdayPickerView()->wheel(), 0,
                 platform::Clock::current().now().date().year() - 20 - 1900);
    EXPECT_FALSE(d->renderWindow("me_birthday").isEmpty());
    tap("返回");
    d->advance(kTransitionMs);

    tap("我的二维码");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoQRCodeController"));
    auto* qr = qobject_cast<ZTUserInfoQRCodeController*>(d->topViewController());
    ASSERT_TRUE(d->waitFor([&] { return !qr->qrcodeView()->image().isNull(); }));
    EXPECT_FALSE(d->renderWindow("me_qrcode").isEmpty());
}

TEST_F(MeRender, ProfileOverlays) {
    launch();
    ASSERT_NE(openProfile(), nullptr);
    tap("性别");
    d->advance(platform::Overlay::kDurationMs);
    ASSERT_NE(d->find<ZTGenderActionSheet>(), nullptr);
    EXPECT_FALSE(d->renderWindow("me_gender_sheet").isEmpty());
    // A tap outside closes the gender sheet so that the regions picker can open next.
    d->tapAt(QPoint(20, 100));
    d->advance(platform::Overlay::kDurationMs);

    tap("故乡");
    ASSERT_TRUE(d->waitFor([&] { return d->find<ZTRegionsPicker>() != nullptr; }));
    d->advance(platform::Overlay::kDurationMs);
    d->turnWheel(d->find<ZTRegionsPicker>()->wheel(), 0, 18);
    EXPECT_FALSE(d->renderWindow("me_regions").isEmpty());
}

TEST_F(MeRender, EducationScreens) {
    constexpr int kTransitionMs = 600;
    launch();
    ASSERT_NE(openProfile(), nullptr);
    // This walks from the stage chooser to the record form and its period picker, rendering each
    // screen on the way.
    tap("添加学习经历");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoAcademicController"));
    EXPECT_FALSE(d->renderWindow("me_stage_chooser").isEmpty());
    tap("初中");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
    d->type(d->find<platform::TextField>(), QStringLiteral("北京市第五中学"));
    tap("在校时间");
    d->advance(platform::Overlay::kDurationMs);
    auto* picker = d->find<ZTSchollPeriodPicker>();
    ASSERT_NE(picker, nullptr);
    d->turnWheel(picker->wheel(), 1, 5);
    d->turnWheel(picker->wheel(), 0, 2);
    EXPECT_FALSE(d->renderWindow("me_period_picker").isEmpty());
    d->tap(picker->confirmButton());
    d->advance(platform::Overlay::kDurationMs);
    EXPECT_FALSE(d->renderWindow("me_record_add").isEmpty());
    // Going back from the form, then from the chooser, leads to the profile. The check below
    // confirms this before the existing record is opened.
    d->swipeBack();
    d->advance(kTransitionMs);
    tap("返回");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoController"));

    // Tapping the existing record opens the same form, filled in, for the change render.
    tap("北京市第四中学");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
    EXPECT_FALSE(d->renderWindow("me_record_change").isEmpty());
}

TEST_F(MeRender, LabelsEditor) {
    constexpr int kTransitionMs = 600;
    launch();
    ASSERT_NE(openProfile(), nullptr);
    tap("个性标签");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoLabelController"));
    auto* editor = qobject_cast<ZTUserInfoLabelController*>(d->topViewController());
    // Hot labels arrive after the editor opens, so the test waits for them, then allows 500 ms
    // before rendering.
    ASSERT_TRUE(d->waitFor([&] { return !editor->hotLabelItems().isEmpty(); }));
    d->advance(500);
    EXPECT_FALSE(d->renderWindow("me_labels_hot").isEmpty());

    // A tap on a chip by its name, mine or recommended.
    auto tapChip = [&](platform::CollectionView* in, const QString& name) {
        for (auto* cell : in->findChildren<ZTLabelItemCell*>())
            if (cell->isVisible() && cell->labelNameView()->text() == name) {
                d->tap(cell);
                d->settle();
                return;
            }
    };
    // These seven hot chips are added to the labels already held, for the render named for nine
    // labels.
    for (const char* name : {"吃货", "运动达人", "摄影", "音乐", "旅行", "游戏", "读书"})
        tapChip(editor->hotLabelView(), QString::fromUtf8(name));
    d->advance(500);
    EXPECT_FALSE(d->renderWindow("me_labels_nine").isEmpty());

    // Each tap on a chip in my labels removes it from myLabeItems, so the loop ends once the list
    // is empty.
    while (!editor->myLabeItems().isEmpty())
        tapChip(editor->myLabelView(), editor->myLabeItems().first()->name);
    d->advance(500);
    EXPECT_FALSE(d->renderWindow("me_labels_empty").isEmpty());
}

}  // namespace
