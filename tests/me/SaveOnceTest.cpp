// A save is sent once: while it is on its way (another screen's toast may take the place of its
// progress display) and once the service has taken it (the success message lets touches through
// for its second), a second tap on the screen's button sends nothing more.

#include "core/ui/ZTHub.h"
#include "me/ZTFeedbackController.h"
#include "me/ZTMyController.h"
#include "me/ZTUserInfoAcademicFormController.h"
#include "me/ZTUserInfoBirthdayController.h"
#include "me/ZTUserInfoLabelController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "me/ZTUserInfoSignController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/me/ProfileEditorFixture.h"

using namespace zt::test;

namespace {

enum class Screen {
    Nickname,
    Signature,
    Birthday,
    Labels,
    EducationAdd,
    EducationChange,
    Feedback
};

struct SaveCase {
    const char* name;
    Screen screen;
    QString button;
    const char* op;
    QString success;
    int requests;  // of `op` for one save
};

class SaveOnce : public Editors, public ::testing::WithParamInterface<SaveCase> {
protected:
    // Brings the screen in sight, filled so that it may be saved.
    void open(Screen screen) {
        switch (screen) {
            case Screen::Nickname:
                ASSERT_NE(openEditor<ZTUserInfoNicknameController>("昵称"), nullptr);
                break;
            case Screen::Signature:
                ASSERT_NE(openEditor<ZTUserInfoSignController>("个性签名"), nullptr);
                break;
            case Screen::Birthday:
                ASSERT_NE(openEditor<ZTUserInfoBirthdayController>("年龄与星座"), nullptr);
                break;
            case Screen::Labels:
                ASSERT_NE(openEditor<ZTUserInfoLabelController>("个性标签"), nullptr);
                break;
            case Screen::EducationAdd: {
                tap("添加学习经历");
                d->advance(kTransitionMs);
                ASSERT_TRUE(waitForTop("ZTUserInfoAcademicController"));
                tap("高中");
                d->advance(kTransitionMs);
                ASSERT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
                auto* form =
                    qobject_cast<ZTUserInfoAcademicFormController*>(d->topViewController());
                d->type(qobject_cast<platform::TextField*>(
                            form->rootView()->findMenuItemRightViewByMark("SCHOOL_NAME")),
                        "北京市第五中学");
                qobject_cast<platform::Label*>(
                    form->rootView()->findMenuItemRightViewByMark("PERIOD_ITEM"))
                    ->setText("2018-2021");
                break;
            }
            case Screen::EducationChange:
                tap("北京市第四中学");
                d->advance(kTransitionMs);
                ASSERT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
                break;
            case Screen::Feedback: {
                d->swipeBack();
                ASSERT_TRUE(waitForTop("ZTMyController"));
                d->tap(qobject_cast<ZTMyController*>(d->topViewController())->bakView());
                ASSERT_TRUE(waitForTop("ZTSetUpController"));
                tap("意见反馈");
                ASSERT_TRUE(waitForTop("ZTFeedbackController"));
                d->type(qobject_cast<ZTFeedbackController*>(d->topViewController())->mainTextView(),
                        "食堂的饭菜可以再便宜一些");
                break;
            }
        }
    }
};

TEST_P(SaveOnce, ASecondTapWhileTheSuccessMessageShowsSendsNothing) {
    const SaveCase& c = GetParam();
    open(c.screen);
    tap(c.button);
    ASSERT_TRUE(waitForHud(c.success));
    ASSERT_EQ(standin->countOf(c.op), c.requests);
    tap(c.button);
    d->advance(1000 + kTransitionMs);
    pause();
    EXPECT_EQ(standin->countOf(c.op), c.requests);
}

// Another screen's toast (the feed's failed refresh, say) takes the place of the progress display
// while the save is on its way: the button is live again, and still sends nothing.
TEST_P(SaveOnce, ASecondTapWhileTheFirstIsOnItsWaySendsNothing) {
    const SaveCase& c = GetParam();
    open(c.screen);
    standin->hold(c.op);
    tap(c.button);
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf(c.op) == 1; }));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    tap(c.button);
    standin->release(c.op);
    ASSERT_TRUE(waitForHud(c.success));
    d->advance(1000 + kTransitionMs);
    pause();
    EXPECT_EQ(standin->countOf(c.op), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SaveOnce,
    ::testing::Values(
        SaveCase{"Nickname", Screen::Nickname, "提交", "UpdateNickname", "修改成功", 1},
        SaveCase{"Signature", Screen::Signature, "提交", "UpdateSignature", "更新成功", 1},
        SaveCase{"Birthday", Screen::Birthday, "提交", "UpdateAge", "更新成功", 1},
        // The save and the list read back.
        SaveCase{"Labels", Screen::Labels, "提交", "Label", "更新成功", 2},
        SaveCase{"EducationAdd", Screen::EducationAdd, "保存", "OtherRecord", "操作成功!", 1},
        SaveCase{"EducationChange", Screen::EducationChange, "保存", "OtherRecord", "操作成功!", 1},
        SaveCase{"Feedback", Screen::Feedback, "提交", "Feedback", "提交完成，谢谢您的反馈。", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
