// A save is sent once: while it is on its way (another screen's toast may take the place of its
// progress display) and once the service has taken it (the success message lets touches through
// for its second), a second tap on the screen's button sends nothing more. The same for the
// sign-out.

#include "core/ui/ZTHub.h"
#include "me/ZTFeedbackController.h"
#include "me/ZTGenderActionSheet.h"
#include "me/ZTMyController.h"
#include "me/ZTRegionsPicker.h"
#include "me/ZTUserInfoAcademicFormController.h"
#include "me/ZTUserInfoBirthdayController.h"
#include "me/ZTUserInfoLabelController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "me/ZTUserInfoSignController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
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
    Feedback,
    Gender,
    Hometown,
    Location,
    Avatar,
    SignOut
};

struct SaveCase {
    const char* name;
    Screen screen;
    QString button;
    const char* op;
    QString success;
    int requests;          // of `op` for one save
    QString confirm = {};  // the alert's action that confirms the tap, if any
};
// Test names and failure messages show the case by its name.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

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
                openSettingsFromProfile();
                tap("意见反馈");
                ASSERT_TRUE(waitForTop("ZTFeedbackController"));
                d->type(qobject_cast<ZTFeedbackController*>(d->topViewController())->mainTextView(),
                        "食堂的饭菜可以再便宜一些");
                break;
            }
            case Screen::Gender: {
                tap("性别");
                d->advance(platform::Overlay::kDurationMs);
                auto* sheet = d->find<ZTGenderActionSheet>();
                ASSERT_NE(sheet, nullptr);
                d->tap(sheet->femaleButton());
                break;
            }
            case Screen::Hometown:
            case Screen::Location:
                // A picker that closes lies over the rows for its 0.2 s.
                d->advance(platform::Overlay::kDurationMs);
                tap(screen == Screen::Hometown ? "故乡" : "所在地");
                ASSERT_TRUE(d->waitFor([&] { return pickerUp(); }));
                d->advance(platform::Overlay::kDurationMs);
                break;
            case Screen::Avatar:
                putPhoto(QSize(300, 200));
                ASSERT_NE(openCrop(), nullptr);
                break;
            case Screen::SignOut:
                openSettingsFromProfile();
                break;
        }
    }
    void openSettingsFromProfile() {
        d->swipeBack();
        ASSERT_TRUE(waitForTop("ZTMyController"));
        d->tap(qobject_cast<ZTMyController*>(d->topViewController())->bakView());
        ASSERT_TRUE(waitForTop("ZTSetUpController"));
    }
    bool pickerUp() const {
        for (auto* picker : d->findAll<ZTRegionsPicker>())
            if (!picker->isDismissing()) return true;
        return false;
    }
    // Taps the case's button and confirms its alert; false when the alert did not come.
    bool save(const SaveCase& c) {
        // "确定" closes the region picker: the next save picks again from the row.
        if ((c.screen == Screen::Hometown || c.screen == Screen::Location) && !pickerUp())
            open(c.screen);
        tap(c.button);
        return c.confirm.isEmpty() || d->tapAlertAction(c.confirm);
    }
};

TEST_P(SaveOnce, ASecondTapWhileTheSuccessMessageShowsSendsNothing) {
    const SaveCase& c = GetParam();
    open(c.screen);
    ASSERT_TRUE(save(c));
    ASSERT_TRUE(waitForHud(c.success));
    ASSERT_EQ(standin->countOf(c.op), c.requests);
    save(c);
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
    ASSERT_TRUE(save(c));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf(c.op) == 1; }));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    save(c);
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
        SaveCase{"Feedback", Screen::Feedback, "提交", "Feedback", "提交完成，谢谢您的反馈。", 1},
        SaveCase{"Gender", Screen::Gender, "确定", "UpdateGender", "更新成功", 1},
        SaveCase{"Hometown", Screen::Hometown, "确定", "UpdateHometown", "保存成功", 1},
        SaveCase{"Location", Screen::Location, "确定", "UpdateLocation", "保存成功", 1},
        SaveCase{"Avatar", Screen::Avatar, "确定", "UpdateAvatar", "更新成功", 1},
        SaveCase{"SignOut", Screen::SignOut, "退出登录", "Logout", "退出成功", 1, "确定"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
