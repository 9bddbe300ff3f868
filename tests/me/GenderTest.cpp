// The gender sheet on its own (the choice it opens with and holds, the images, what closes it)
// and the profile's gender change against the stand-in.

#include <QPointer>

#include "core/Constant.h"
#include "core/model/ZTAccount.h"
#include "core/ui/ZTHub.h"
#include "me/ZTGenderActionSheet.h"
#include "platform/net/DataTask.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/me/ProfileEditorFixture.h"
#include "tests/support/Accounts.h"

using namespace zt::test;

namespace {

struct OpenCase {
    const char* name;
    qint64 code;
    int pressed;  // the button showing its "_press" picture: 0 secret, 1 male, 2 female, -1 none
    quint64 yields;
};

class GenderSheetOpening : public ::testing::TestWithParam<OpenCase> {};

QStringList pictures(ZTGenderActionSheet* sheet) {
    QStringList out;
    for (platform::Button* b :
         {sheet->securiteButton(), sheet->maleButton(), sheet->femaleButton()})
        out << b->currentImage().name();
    return out;
}

TEST_P(GenderSheetOpening, ShowsTheCodesButtonPressedAndYieldsItAtOnce) {
    Driver d;
    platform::NavigationController* nav = d.showInNavigation(new platform::ViewController());
    auto* sheet = new ZTGenderActionSheet(GetParam().code);
    sheet->showOver(nav);
    sheet->pop();
    d.advance(platform::Overlay::kDurationMs);
    QStringList expected = {"securite_icon", "male_icon", "female_icon"};
    if (GetParam().pressed >= 0) expected[GetParam().pressed] += "_press";
    EXPECT_EQ(pictures(sheet), expected);
    EXPECT_EQ(sheet->genderType(), GetParam().yields);
    EXPECT_EQ(sheet->geometry(), nav->view()->rect()) << "over the whole view, bar included";
}

INSTANTIATE_TEST_SUITE_P(Codes, GenderSheetOpening,
                         ::testing::Values(OpenCase{"Secret", 0, 0, 0}, OpenCase{"Male", 1, 1, 1},
                                           OpenCase{"Female", 2, 2, 2},
                                           OpenCase{"Unknown", 7, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GenderSheet, ChoicesSwapPicturesAndOnlyDismissOrAnEnabledBlankTapClosesIt) {
    Driver d;
    platform::NavigationController* nav = d.showInNavigation(new platform::ViewController());
    QPointer<ZTGenderActionSheet> sheet = new ZTGenderActionSheet(2);
    int confirms = 0;
    sheet->onConfirm(nav, [&confirms] { ++confirms; });
    sheet->showOver(nav);
    sheet->pop();
    d.advance(platform::Overlay::kDurationMs);
    // The stack of 212 points sits at the bottom.
    EXPECT_EQ(sheet->height() - sheet->maleButton()->geometry().top(), 212);

    d.tap(sheet->securiteButton());
    EXPECT_EQ(sheet->genderType(), 0u);
    EXPECT_EQ(pictures(sheet), QStringList({"securite_icon_press", "male_icon", "female_icon"}));
    d.tap(sheet->confirmButton());
    EXPECT_EQ(confirms, 1);
    d.tapAt(QPoint(20, 100));  // the dimming, blank taps not enabled
    d.advance(platform::Overlay::kDurationMs);
    ASSERT_FALSE(sheet.isNull()) << "a choice, \"确定\" or a blank tap alone never closes it";
    EXPECT_TRUE(sheet->isVisible());

    sheet->setIsClickBlankDismiss(true);
    d.tapAt(QPoint(20, 100));
    d.advance(platform::Overlay::kDurationMs);
    EXPECT_TRUE(sheet.isNull()) << "gone 0.2 s after the blank tap";
}

class Gender : public Editors {
protected:
    ZTGenderActionSheet* openSheet() {
        tap("性别");
        d->advance(platform::Overlay::kDurationMs);
        return d->find<ZTGenderActionSheet>();
    }
};

TEST_F(Gender, AConfirmedChoiceChangesRowAndAccountAfterTheMessageThenTheSheetGoes) {
    ASSERT_EQ(Constant::globalAccount()->gender, 1);
    QPointer<ZTGenderActionSheet> sheet = openSheet();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet->genderType(), 1u);
    d->tap(sheet->femaleButton());
    d->tap(sheet->confirmButton());
    ASSERT_TRUE(waitForHud("更新成功"));
    EXPECT_EQ(sent("UpdateGender", "gender"), "2");
    EXPECT_EQ(rowText("GENDER_ITEM"), "男");
    EXPECT_EQ(Constant::globalAccount()->gender, 1);

    d->advance(1000);
    EXPECT_EQ(rowText("GENDER_ITEM"), "女");
    EXPECT_EQ(Constant::globalAccount()->gender, 2);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isDismissing());
    d->advance(platform::Overlay::kDurationMs);
    EXPECT_TRUE(sheet.isNull());

    ZTGenderActionSheet* next = openSheet();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->genderType(), 2u) << "the next sheet starts from the new code";
}

// The sheet still takes taps while the message shows: another choice confirmed then sends
// nothing, and the app shows what the service keeps.
TEST_F(Gender, AnotherChoiceConfirmedWhileTheMessageShowsSendsNothing) {
    QPointer<ZTGenderActionSheet> sheet = openSheet();
    ASSERT_FALSE(sheet.isNull());
    d->tap(sheet->femaleButton());
    d->tap(sheet->confirmButton());
    ASSERT_TRUE(waitForHud("更新成功"));
    d->tap(sheet->maleButton());
    d->tap(sheet->confirmButton());
    d->advance(1000 + platform::Overlay::kDurationMs);
    pause();
    EXPECT_EQ(standin->countOf("UpdateGender"), 1);
    EXPECT_EQ(sent("UpdateGender", "gender"), "2");
    EXPECT_EQ(rowText("GENDER_ITEM"), "女");
    EXPECT_EQ(Constant::globalAccount()->gender, 2);
    EXPECT_TRUE(sheet.isNull());
}

// Another screen's toast in place of the progress display lets the student close the sheet with
// a tap outside and open a new one while the choice is on its way: the new sheet's "确定" sends
// nothing until the reply, which the profile takes with the first sheet gone.
TEST_F(Gender, ASheetOpenedAgainWhileTheChoiceIsOnItsWaySendsNothingUntilTheReply) {
    standin->hold("UpdateGender");
    QPointer<ZTGenderActionSheet> first = openSheet();
    ASSERT_FALSE(first.isNull());
    d->tap(first->femaleButton());
    d->tap(first->confirmButton());
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdateGender") == 1; }));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    d->tapAt(QPoint(20, 100));
    d->advance(platform::Overlay::kDurationMs);
    ASSERT_TRUE(first.isNull());

    QPointer<ZTGenderActionSheet> second = openSheet();
    ASSERT_FALSE(second.isNull());
    d->tap(second->maleButton());
    d->tap(second->confirmButton());
    standin->release("UpdateGender");
    ASSERT_TRUE(waitForHud("更新成功"));
    d->advance(1000);
    pause();
    EXPECT_EQ(standin->countOf("UpdateGender"), 1);
    EXPECT_EQ(rowText("GENDER_ITEM"), "女");
    EXPECT_EQ(Constant::globalAccount()->gender, 2);

    // The reply is in: the open sheet sends again.
    ASSERT_FALSE(second.isNull());
    d->tap(second->confirmButton());
    ASSERT_TRUE(waitForHud("更新成功"));
    EXPECT_EQ(standin->countOf("UpdateGender"), 2);
    EXPECT_EQ(sent("UpdateGender", "gender"), "1");
}

// The student leaves the profile while the choice is on its way (another screen's toast in place
// of the progress display lets a tap outside close the sheet) or while its message shows: the
// account still takes what the service took, and the next sheet opens at it.
class GenderLeft : public Gender, public ::testing::WithParamInterface<Left> {};

TEST_P(GenderLeft, TheAccountStillTakesTheSavedCode) {
    const bool beforeTheReply = GetParam() != Left::DuringTheMessage;
    const bool another = GetParam() == Left::ThenAnotherStudentSignedIn;
    if (beforeTheReply) standin->hold("UpdateGender");
    QPointer<ZTGenderActionSheet> sheet = openSheet();
    ASSERT_FALSE(sheet.isNull());
    d->tap(sheet->femaleButton());
    d->tap(sheet->confirmButton());
    if (beforeTheReply) {
        ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdateGender") == 1; }));
        ZTHub::toast(QStringLiteral("服务器开小差了···"));
    } else {
        ASSERT_TRUE(waitForHud("更新成功"));
    }
    d->tapAt(QPoint(20, 100));
    d->advance(platform::Overlay::kDurationMs);
    ASSERT_TRUE(sheet.isNull());
    QPointer<ZTUserInfoController> left = profile;
    d->swipeBack();
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTMyController"));
    ASSERT_TRUE(left.isNull());
    if (another) anotherStudentSignedIn();
    if (beforeTheReply) standin->release("UpdateGender");
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
    d->advance(1000);
    EXPECT_EQ(Constant::globalAccount()->gender, another ? 1 : 2);

    profile = openProfile();
    ASSERT_NE(profile, nullptr);
    ZTGenderActionSheet* next = openSheet();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->genderType(), another ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Gender, GenderLeft,
                         ::testing::Values(Left::BeforeTheReply, Left::DuringTheMessage,
                                           Left::ThenAnotherStudentSignedIn),
                         leftCaseName);

TEST_F(Gender, ARefusalKeepsTheSheetAndBothValuesAndASecondConfirmSendsAgain) {
    standin->hold("UpdateGender", 200, R"({"Status": 1, "Msg": "性别暂不能修改"})");
    standin->script("UpdateGender", 200, R"({"Status": 1, "Msg": "性别暂不能修改"})");
    QPointer<ZTGenderActionSheet> sheet = openSheet();
    ASSERT_FALSE(sheet.isNull());
    d->tap(sheet->femaleButton());
    d->tap(sheet->confirmButton());
    EXPECT_TRUE(waitForHud("更新中..."));
    standin->release("UpdateGender");
    EXPECT_TRUE(waitForHud("性别暂不能修改"));
    d->advance(2000);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_FALSE(sheet->isDismissing());
    EXPECT_EQ(rowText("GENDER_ITEM"), "男");
    EXPECT_EQ(Constant::globalAccount()->gender, 1);

    d->tap(sheet->confirmButton());
    EXPECT_TRUE(waitForHud("性别暂不能修改"));
    EXPECT_EQ(standin->countOf("UpdateGender"), 2);
}

}  // namespace
