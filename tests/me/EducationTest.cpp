// Education records: the school period picker on its own, then against the stand-in the stage
// chooser and the record form adding a record (one shared draft for the three stages), the
// form's rules, changing a record from its row, and every editor of the profile left while its
// save is on its way or its message shows.

#include <QPointer>

#include "account/ZTInputTextField.h"
#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTOtherRecordItem.h"
#include "core/model/ZTUserInfo.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "me/ZTAddAcademicSectionItem.h"
#include "me/ZTLabelMenuItem.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTSchollPeriodPicker.h"
#include "me/ZTUserInfoAcademicController.h"
#include "me/ZTUserInfoAcademicFormController.h"
#include "me/ZTUserInfoBirthdayController.h"
#include "me/ZTUserInfoLabelController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "me/ZTUserInfoSignController.h"
#include "platform/foundation/Clock.h"
#include "platform/net/DataTask.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/me/ProfileEditorFixture.h"

using namespace zt::test;

namespace {

// Returns the year of platform::Clock's current date shifted by delta, as text. If the clock's
// year is Y, then yearFromNow(-3) is Y-3 and yearFromNow(9) is Y+9. Every expected year in these
// tests is built this way, so the tests follow the clock rather than fixed years.
QString yearFromNow(int delta) {
    return QString::number(platform::Clock::current().now().date().year() + delta);
}

// Row r of either column is the year Y - 10 + r.
int rowOf(int delta) {
    // Maps a year offset to a wheel row by the rule above. rowOf(-10) is row 0 (year Y-10),
    // rowOf(9) is row 19 (year Y+9), and rowOf(-5) is row 5.
    return delta + 10;
}

// Shows the picker alone, over an empty navigation screen. It checks the year list, that the end
// wheel is kept at or after the start wheel, and what the confirm callback receives.
TEST(SchoolPeriodPicker, KeepsTheEndNotBeforeTheStartAndHandsBackTheYears) {
    Driver d;
    platform::NavigationController* nav = d.showInNavigation(new platform::ViewController());
    // A QPointer is held so the test can see the picker deleted after it closes, instead of
    // reading through a dangling pointer.
    QPointer<ZTSchollPeriodPicker> picker = new ZTSchollPeriodPicker();
    QStringList got;
    // Each time the picker reports on closing, one "start-end" string is collected, so both the
    // count of reports and the values can be checked.
    picker->registerViewWillDissmissWithBlock(
        [&got](const QString& start, const QString& end) { got << start + "-" + end; });
    // showOver and then pop, followed by one overlay duration, leaves the picker fully shown
    // before anything is tapped.
    picker->showOver(nav);
    picker->pop();
    d.advance(platform::Overlay::kDurationMs);
    // Twenty years run from Y-10 through Y+9, which matches rowOf's mapping from row to year.
    EXPECT_EQ(picker->years().first(), yearFromNow(-10));
    EXPECT_EQ(picker->years().last(), yearFromNow(9));
    EXPECT_EQ(picker->years().size(), 20);

    // Blank taps are off: the dimming does nothing.
    d.tapAt(QPoint(20, 100));
    // After the overlay's duration, the picker must still exist, because closing on a blank tap is
    // off unless it is enabled.
    d.advance(platform::Overlay::kDurationMs);
    ASSERT_FALSE(picker.isNull());

    platform::PickerView* wheel = picker->wheel();
    // The end moves first, to row 5 (Y-5), and then the start moves to row 7 (Y-3), past the end.
    // The end is expected to follow the start to row 7.
    d.turnWheel(wheel, 1, rowOf(-5));
    d.turnWheel(wheel, 0, rowOf(-3));
    EXPECT_EQ(wheel->selectedRow(1), rowOf(-3)) << "the start drags the end along";
    // Turning the end to row 2 (Y-8), before the start, is undone once the wheel settles: the end
    // returns to row 7.
    d.turnWheel(wheel, 1, rowOf(-8));
    d.advance(platform::PickerView::kSettleMs);
    EXPECT_EQ(wheel->selectedRow(1), rowOf(-3)) << "the end goes back to the start";
    // The end goes to Y-1 and confirm is tapped, so the callback receives "Y-3-Y-1" exactly once.
    d.turnWheel(wheel, 1, rowOf(-1));
    d.tap(picker->confirmButton());
    EXPECT_EQ(got, QStringList({yearFromNow(-3) + "-" + yearFromNow(-1)}));
    d.advance(platform::Overlay::kDurationMs);
    // After the closing overlay runs, the QPointer reads null, which shows the picker deleted
    // itself.
    EXPECT_TRUE(picker.isNull());
}

// Two cases share one collector. The first picker, confirmed without any turn, reports row 0
// twice. The second picker, closed by a blank tap, must not add a report.
TEST(SchoolPeriodPicker, ConfirmedAtOnceGivesTheFirstYearTwiceAndABlankTapCanClose) {
    Driver d;
    platform::NavigationController* nav = d.showInNavigation(new platform::ViewController());
    QStringList got;
    auto* first = new ZTSchollPeriodPicker();
    first->registerViewWillDissmissWithBlock(
        [&got](const QString& start, const QString& end) { got << start + "-" + end; });
    first->showOver(nav);
    first->pop();
    d.advance(platform::Overlay::kDurationMs);
    d.tap(first->confirmButton());
    // Both wheels start at row 0, so an untouched confirm sends Y-10 as both the start and the
    // end.
    EXPECT_EQ(got, QStringList({yearFromNow(-10) + "-" + yearFromNow(-10)}));
    d.advance(platform::Overlay::kDurationMs);

    QPointer<ZTSchollPeriodPicker> second = new ZTSchollPeriodPicker();
    second->registerViewWillDissmissWithBlock(
        [&got](const QString& start, const QString& end) { got << start + "-" + end; });
    // Blank-tap closing is turned on for this picker only. The same tap that left the first test's
    // picker open now closes this one.
    second->setTapBlankDimiss(true);
    second->showOver(nav);
    second->pop();
    d.advance(platform::Overlay::kDurationMs);
    d.tapAt(QPoint(20, 100));
    d.advance(platform::Overlay::kDurationMs);
    EXPECT_TRUE(second.isNull());
    // The size stays at 1, only the first picker's report, because closing by a blank tap does not
    // call the callback.
    EXPECT_EQ(got.size(), 1) << "a blank tap reports nothing";
}

// The fixture for education records, built on the profile editors' fixture, which provides d,
// profile, standin, tap and the request checks.
class Education : public Editors {
protected:
    // Taps "添加学习经历" only when the stage chooser is not already on top. This lets a test go back
    // from one form and open another stage without going through the profile again. It returns
    // null if the new top screen is not a record form.
    ZTUserInfoAcademicFormController* openAddForm(const char* stage) {
        if (!qobject_cast<ZTUserInfoAcademicController*>(d->topViewController())) {
            tap("添加学习经历");
            d->advance(kTransitionMs);
            EXPECT_TRUE(waitForTop("ZTUserInfoAcademicController"));
        }
        tap(QString::fromUtf8(stage));
        d->advance(kTransitionMs);
        EXPECT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
        return qobject_cast<ZTUserInfoAcademicFormController*>(d->topViewController());
    }
    // Returns the form's school field, found by its row mark. The result is null if that row's
    // right view is not a TextField.
    static platform::TextField* school(ZTUserInfoAcademicFormController* form) {
        return qobject_cast<platform::TextField*>(
            form->rootView()->findMenuItemRightViewByMark("SCHOOL_NAME"));
    }
    static QString periodShown(ZTUserInfoAcademicFormController* form) {
        auto* label = qobject_cast<platform::Label*>(
            form->rootView()->findMenuItemRightViewByMark("PERIOD_ITEM"));
        return label ? label->text() : "<none>";
    }
    // The field is cleared before typing, so the text replaces a draft or a loaded name instead of
    // being appended to it.
    void typeSchool(ZTUserInfoAcademicFormController* form, const QString& text) {
        school(form)->clear();
        d->type(school(form), text);
    }
    // Opens the period picker from the form, turns it and confirms.
    void choosePeriod(int startRow, int endRow) {
        tap("在校时间");
        d->advance(platform::Overlay::kDurationMs);
        auto* picker = d->find<ZTSchollPeriodPicker>();
        ASSERT_NE(picker, nullptr);
        // Each tap on "在校时间" is expected to open a new picker at its first rows, whatever period
        // the form already shows.
        EXPECT_EQ(picker->wheel()->selectedRow(0), 0) << "a picker opens at its first rows";
        EXPECT_EQ(picker->wheel()->selectedRow(1), 0);
        d->turnWheel(picker->wheel(), 1, endRow);
        d->turnWheel(picker->wheel(), 0, startRow);
        d->tap(picker->confirmButton());
        d->advance(platform::Overlay::kDurationMs);
    }
    // The profile's menu rows in display order. The tests compare their count before and after a
    // save.
    QList<ZTBaseMenuItem*> rows() const { return profile->rootView()->subMenuItem(); }
    // Saves 北京市第五中学, eight to five years ago, as an added "初中" record or over the first
    // record, and leaves its form on top.
    void saveFifthSchool(bool added) {
        ZTUserInfoAcademicFormController* form = nullptr;
        if (added) {
            form = openAddForm("初中");
        } else {
            // "北京市第四中学" is the title of the record loaded with the profile, which is marked "1".
            // Tapping it opens that record's form in change mode.
            tap("北京市第四中学");
            d->advance(kTransitionMs);
            EXPECT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
            form = qobject_cast<ZTUserInfoAcademicFormController*>(d->topViewController());
        }
        ASSERT_NE(form, nullptr);
        typeSchool(form, "北京市第五中学");
        choosePeriod(rowOf(-8), rowOf(-5));
        tap("保存");
    }
    // From an added record's form back to the stages, and with `stagesToo` on to the profile.
    void leaveAddForm(bool stagesToo) {
        // swipeBack pops only the form, which leaves the stage chooser on top. With stagesToo set,
        // the test waits for that chooser and then leaves it with "返回".
        d->swipeBack();
        if (!stagesToo) return;
        d->advance(kTransitionMs);
        ASSERT_TRUE(waitForTop("ZTUserInfoAcademicController"));
        tap("返回");
    }
    // The profile's rows that show the record saveFifthSchool saved.
    int fifthSchoolRows() const {
        // Counts the rows that are ZTMenuItemView, carry the saved title, and have a sub-label
        // beginning with the saved period. startsWith is used because the sub-label goes on with
        // ",stage". Each bool adds 0 or 1.
        int shown = 0;
        for (ZTBaseMenuItem* row : rows())
            if (auto* r = qobject_cast<ZTMenuItemView*>(row))
                shown +=
                    r->titleView()->text() == "北京市第五中学" &&
                    r->subLabelView()->text().startsWith(yearFromNow(-8) + "-" + yearFromNow(-5));
        return shown;
    }
};

// Follows an added record from stage to stage. It checks that the draft is shared, what the add
// request carries, and that the new row appears only once the success message is over.
TEST_F(Education, AnAddedRecordClosesChooserAndFormAndIsAppendedLast) {
    ZTUserInfoAcademicFormController* form = openAddForm("初中");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), "添加学历");
    // A new form shows an empty period until one is chosen.
    EXPECT_EQ(periodShown(form), "");
    typeSchool(form, "北京市第五中学");
    choosePeriod(rowOf(-8), rowOf(-5));
    EXPECT_EQ(periodShown(form), yearFromNow(-8) + "-" + yearFromNow(-5));

    // Back and another stage: the same school and period, another stage.
    d->swipeBack();
    d->advance(kTransitionMs);
    form = openAddForm("小学");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(school(form)->text(), "北京市第五中学");
    EXPECT_EQ(periodShown(form), yearFromNow(-8) + "-" + yearFromNow(-5));

    const qsizetype before = rows().size();
    // The add reply is held, so the "添加中" progress display can be seen before any answer arrives.
    standin->hold("OtherRecord", 200,
                  R"({"ID": "99", "GradeName": "小学", "SchoolName": "北京市第五中学",
                      "StartTime": "2018", "EndTime": "2021", "Status": 0, "Msg": ""})");
    tap("保存");
    EXPECT_TRUE(waitForHud("添加中"));
    standin->release("OtherRecord");
    ASSERT_TRUE(waitForHud("操作成功!"));
    EXPECT_EQ(sent("OtherRecord", "schoolName"), "北京市第五中学");
    EXPECT_EQ(sent("OtherRecord", "StartTime"), yearFromNow(-8));
    EXPECT_EQ(sent("OtherRecord", "EndTime"), yearFromNow(-5));
    EXPECT_EQ(sent("OtherRecord", "GradeName"), "小学");
    // Adding uses POST. A change of an existing record uses PUT.
    EXPECT_EQ(lastRequest("OtherRecord").value("method").toString(), "POST");
    // The profile takes no row while the success message is showing.
    EXPECT_EQ(rows().size(), before);

    // One second of message plus one transition is needed before the chooser and the form are both
    // gone and the row is added.
    d->advance(1000 + kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile) << "chooser and form close together";
    ASSERT_EQ(rows().size(), before + 1);
    auto* added = qobject_cast<ZTMenuItemView*>(rows().last());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->titleView()->text(), "北京市第五中学");
    EXPECT_EQ(added->subLabelView()->text(), yearFromNow(-8) + "-" + yearFromNow(-5) + ",小学");
    EXPECT_FALSE(added->mark().isEmpty());
    // The new row's mark must be neither empty nor the loaded record's "1".
    EXPECT_NE(added->mark(), "1") << "marked with the server's new id";
    // The new row sits directly under the previous last row. QRect::bottom is inclusive, so the
    // expected top is bottom + 1.
    EXPECT_EQ(added->geometry().top(), rows().at(before - 1)->geometry().bottom() + 1);
    // The user info holds two records afterwards: the one loaded with the profile and the one just
    // added.
    EXPECT_EQ(profile->userInfo()->otherRecordItems->size(), 2);
}

// The student leaves the editor while its success message shows: the profile still takes what
// the service took, once. An added record's form is left for the stages, or with them.
enum class Edit { Nickname, AddRecord, AddRecordAndStages, ChangeRecord };

// Runs the same leaving test for each Edit value.
class LeftDuringTheMessage : public Education, public ::testing::WithParamInterface<Edit> {};

// Each case leaves the editor while its success message is showing. The test then checks that the
// profile holds the saved value, with the record appearing in exactly one row.
TEST_P(LeftDuringTheMessage, TheProfileStillShowsTheSavedValueOnce) {
    const qsizetype before = rows().size();
    if (GetParam() == Edit::Nickname) {
        auto* editor = openEditor<ZTUserInfoNicknameController>("昵称");
        ASSERT_NE(editor, nullptr);
        editor->nicknameView()->clear();
        d->type(editor->nicknameView(), "大明");
        tap("提交");
        ASSERT_TRUE(waitForHud("修改成功"));
        tap("返回");
    } else {
        const bool added = GetParam() != Edit::ChangeRecord;
        saveFifthSchool(added);
        // A fatal failure inside saveFifthSchool would otherwise go unnoticed here, and the test
        // would carry on with no form.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForHud("操作成功!"));
        if (added)
            leaveAddForm(GetParam() == Edit::AddRecordAndStages);
        else
            tap("返回");
    }
    // The first advance finishes the leaving transition. The second covers the rest of the message
    // and any closing transition.
    d->advance(kTransitionMs);
    d->advance(1000 + kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    if (GetParam() == Edit::Nickname) {
        EXPECT_EQ(rowText("NICKNAME_ITEM"), "大明");
        return;
    }
    // Adding grows the list by one row and changing keeps its length. fifthSchoolRows then rules
    // out a duplicate row or a missing one.
    ASSERT_EQ(rows().size(), before + (GetParam() == Edit::ChangeRecord ? 0 : 1));
    EXPECT_EQ(fifthSchoolRows(), 1);
}

INSTANTIATE_TEST_SUITE_P(Edits, LeftDuringTheMessage,
                         ::testing::Values(Edit::Nickname, Edit::AddRecord,
                                           Edit::AddRecordAndStages, Edit::ChangeRecord),
                         [](const auto& info) {
                             // Gives each instance a readable test name. Every other value is
                             // named "ChangeRecord".
                             return std::string(info.param == Edit::Nickname    ? "Nickname"
                                                : info.param == Edit::AddRecord ? "AddRecord"
                                                : info.param == Edit::AddRecordAndStages
                                                    ? "AddRecordAndStages"
                                                    : "ChangeRecord");
                         });

// The student leaves an editor before the service answers (another screen's toast has taken the
// place of its progress display): the profile still takes what the service took. An added
// record's form is left for the stages, or with them.
enum class Editor {
    // The editors that can be left before the service answers. The last three share
    // saveFifthSchool.
    Nickname,
    Signature,
    Birthday,
    Labels,
    AddRecord,
    AddRecordAndStages,
    ChangeRecord
};

// name labels the case in test names and in PrintTo. op is the request name that standin holds,
// counts and releases.
struct LeftCase {
    const char* name;
    Editor editor;
    const char* op;
};
// Test names and failure messages show the case by its name.
void PrintTo(const LeftCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftBeforeTheReply : public Education, public ::testing::WithParamInterface<LeftCase> {
protected:
    // Returns the label names in list order, so a row's labels and the user info's labels compare
    // as plain string lists.
    static QStringList names(const platform::ModelList<ZTLableItem>& items) {
        QStringList out;
        for (const auto& item : items) out << item->name;
        return out;
    }
};

// Holds each editor's request at standin, covers its progress display with another toast, leaves
// the screen, and only then releases the reply. The profile must still show the saved value.
TEST_P(LeftBeforeTheReply, TheProfileStillShowsTheSavedValue) {
    const LeftCase& c = GetParam();
    const qsizetype before = rows().size();
    const QDate today = platform::Clock::current().now().date();
    QStringList labels;
    // The hold is placed before the editor opens, so the first request of this op cannot be
    // answered early.
    standin->hold(c.op);
    switch (c.editor) {
        case Editor::Nickname: {
            auto* editor = openEditor<ZTUserInfoNicknameController>("昵称");
            ASSERT_NE(editor, nullptr);
            editor->nicknameView()->clear();
            d->type(editor->nicknameView(), "大明");
            tap("提交");
            break;
        }
        case Editor::Signature: {
            auto* editor = openEditor<ZTUserInfoSignController>("个性签名");
            ASSERT_NE(editor, nullptr);
            editor->signView()->setText("新的签名");
            tap("提交");
            break;
        }
        case Editor::Birthday:
            // Submitting with the wheel untouched sends today's date, which the check below turns
            // into "0岁" and today's sign.
            ASSERT_NE(openEditor<ZTUserInfoBirthdayController>("年龄与星座"), nullptr);
            tap("提交");
            break;
        case Editor::Labels: {
            auto* editor = openEditor<ZTUserInfoLabelController>("个性标签");
            ASSERT_NE(editor, nullptr);
            d->type(editor->labeInputView(), "摄影");
            d->tap(editor->addLabelButton());
            labels = names(editor->myLabeItems());
            // Adding "摄影" must bring the list to three. The same three names are later expected on
            // the profile's row and in its user info.
            ASSERT_EQ(labels.size(), 3);
            tap("提交");
            break;
        }
        case Editor::AddRecord:
        case Editor::AddRecordAndStages:
        case Editor::ChangeRecord:
            saveFifthSchool(c.editor != Editor::ChangeRecord);
            if (HasFatalFailure()) return;
            break;
    }
    // Leaving starts only once the request has reached standin, so the reply still pending is the
    // one whose handling is under test.
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf(c.op) == 1; }));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    if (c.editor == Editor::AddRecord || c.editor == Editor::AddRecordAndStages)
        leaveAddForm(c.editor == Editor::AddRecordAndStages);
    else
        tap("返回");
    // The reply is released only after the leaving transition, so it arrives with the editor
    // already gone.
    d->advance(kTransitionMs);
    standin->release(c.op);
    // The labels are read back after their save.
    const int requests = c.editor == Editor::Labels ? 2 : 1;
    ASSERT_TRUE(d->waitFor([&] {
        return standin->countOf(c.op) == requests && platform::DataTask::unfinishedCount() == 0;
    }));
    d->settle();
    d->advance(1000 + kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    switch (c.editor) {
        case Editor::Nickname:
            EXPECT_EQ(rowText("NICKNAME_ITEM"), "大明");
            // A nickname saved late must also reach the global account, not only the profile's
            // row.
            EXPECT_EQ(Constant::globalAccount()->nickname, "大明");
            break;
        case Editor::Signature:
            EXPECT_EQ(rowText("SIGN_ITEM"), "新的签名");
            break;
        case Editor::Birthday:
            EXPECT_EQ(rowText("BIRTHDAY_ITEM"),
                      "0岁," + ZTCommonUtil::getConstellation(today.startOfDay()));
            break;
        case Editor::Labels: {
            auto* row = qobject_cast<ZTLabelMenuItem*>(
                profile->rootView()->findMenuItemByMark("LABEL_ITEM"));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(names(row->labelItems()), labels);
            EXPECT_EQ(names(*profile->userInfo()->lableItems), labels);
            break;
        }
        case Editor::AddRecord:
        case Editor::AddRecordAndStages:
        case Editor::ChangeRecord: {
            ASSERT_EQ(rows().size(), before + (c.editor == Editor::ChangeRecord ? 0 : 1));
            EXPECT_EQ(fifthSchoolRows(), 1);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editors, LeftBeforeTheReply,
    ::testing::Values(LeftCase{"Nickname", Editor::Nickname, "UpdateNickname"},
                      LeftCase{"Signature", Editor::Signature, "UpdateSignature"},
                      LeftCase{"Birthday", Editor::Birthday, "UpdateAge"},
                      LeftCase{"Labels", Editor::Labels, "Label"},
                      LeftCase{"AddRecord", Editor::AddRecord, "OtherRecord"},
                      LeftCase{"AddRecordAndStages", Editor::AddRecordAndStages, "OtherRecord"},
                      LeftCase{"ChangeRecord", Editor::ChangeRecord, "OtherRecord"}),
    [](const auto& info) { return std::string(info.param.name); });

// One school name and the toast it should cause when saved with no period chosen.
struct FormRuleCase {
    const char* name;
    QString school;
    QString toast;
};

class EducationRules : public Education, public ::testing::WithParamInterface<FormRuleCase> {};

// Saves a fresh "高中" form with only a school typed. The toast names the first rule broken, and no
// request may be sent.
TEST_P(EducationRules, TheSchoolLengthComesFirstThenThePeriod) {
    ZTUserInfoAcademicFormController* form = openAddForm("高中");
    ASSERT_NE(form, nullptr);
    typeSchool(form, GetParam().school);
    tap("保存");
    EXPECT_TRUE(waitForHud(GetParam().toast));
    // pause leaves room for a request that should not come, and only then is the zero count
    // checked.
    pause();
    EXPECT_EQ(standin->countOf("OtherRecord"), 0);
}

// Three units is too short and twenty-one too long. Four and twenty units pass the length rule and
// fail on the missing period instead. This shows that both bounds are inclusive and that the
// length rule is checked first.
INSTANTIATE_TEST_SUITE_P(
    Schools, EducationRules,
    ::testing::Values(FormRuleCase{"ThreeUnits", "一中学", "学校名称必须4-20位"},
                      FormRuleCase{"TwentyOneUnits", QString(21, QChar('x')), "学校名称必须4-20位"},
                      FormRuleCase{"FourUnitsNoPeriod", "第一中学", "请输入在校时间"},
                      FormRuleCase{"TwentyUnitsNoPeriod", QString(20, QChar('x')),
                                   "请输入在校时间"}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes the loaded record through its row. It checks the PUT's id and stage, and that the same
// row object is updated in place only after the message.
TEST_F(Education, ChangingARecordSendsItsIdAndStageAndChangesOnlyItsRow) {
    ZTBaseMenuItem* row = profile->rootView()->findMenuItemByMark("1");
    ASSERT_NE(row, nullptr);
    // The row's frame is kept, so that after the change its position can be compared unchanged.
    const QRect frame = row->geometry();
    tap("北京市第四中学");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
    auto* form = qobject_cast<ZTUserInfoAcademicFormController*>(d->topViewController());
    EXPECT_EQ(form->title(), "修改学历");
    EXPECT_EQ(periodShown(form), "2010-2013");
    EXPECT_EQ(school(form)->text(), "北京市第四中学");
    typeSchool(form, "北京市第八十中学");
    choosePeriod(rowOf(-9), rowOf(-6));

    tap("保存");
    ASSERT_TRUE(waitForHud("操作成功!"));
    EXPECT_EQ(lastRequest("OtherRecord").value("method").toString(), "PUT");
    EXPECT_EQ(sent("OtherRecord", "id"), "1");
    // The record's own stage, "高中", is sent although no stage is chosen on a change.
    EXPECT_EQ(sent("OtherRecord", "GradeName"), "高中") << "the record's own stage";
    EXPECT_EQ(sent("OtherRecord", "StartTime"), yearFromNow(-9));
    // Until the message is over, the row still shows the old name.
    EXPECT_EQ(qobject_cast<ZTMenuItemView*>(row)->titleView()->text(), "北京市第四中学");

    d->advance(1000 + kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    auto* changed = qobject_cast<ZTMenuItemView*>(row);
    EXPECT_EQ(changed->titleView()->text(), "北京市第八十中学");
    EXPECT_EQ(changed->subLabelView()->text(), yearFromNow(-9) + "-" + yearFromNow(-6) + ",高中");
    EXPECT_EQ(row->geometry(), frame) << "in place";
}

// A reply with a non-zero Status shows its Msg. The form stays on top and the row keeps its loaded
// period and stage.
TEST_F(Education, ARefusedChangeKeepsTheFormOpen) {
    standin->hold("OtherRecord", 200, R"({"Status": 1, "Msg": "学历记录不存在"})");
    tap("北京市第四中学");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
    auto* form = qobject_cast<ZTUserInfoAcademicFormController*>(d->topViewController());
    tap("保存");
    EXPECT_TRUE(waitForHud("修改中"));
    standin->release("OtherRecord");
    EXPECT_TRUE(waitForHud("学历记录不存在"));
    d->advance(2000);
    EXPECT_EQ(d->topViewController(), form);
    EXPECT_EQ(qobject_cast<ZTMenuItemView*>(profile->rootView()->findMenuItemByMark("1"))
                  ->subLabelView()
                  ->text(),
              "2010-2013,高中");
}

}  // namespace

namespace {

// One text written into the period label and the start and end years a save is expected to send
// from it.
struct PeriodCase {
    const char* name;
    QString shown;
    QString start;
    QString end;
};

// Runs the save once for each period text.
class EducationPeriods : public Education, public ::testing::WithParamInterface<PeriodCase> {};

// The period row's text is split at every "-": its first piece starts, its last ends.
TEST_P(EducationPeriods, ThePeriodTextIsSplitIntoStartAndEnd) {
    tap("北京市第四中学");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoAcademicFormController"));
    auto* form = qobject_cast<ZTUserInfoAcademicFormController*>(d->topViewController());
    auto* label = qobject_cast<platform::Label*>(
        form->rootView()->findMenuItemRightViewByMark("PERIOD_ITEM"));
    ASSERT_NE(label, nullptr);
    // The text is written into the label directly and no picker is used, so any text reaches the
    // save.
    label->setText(GetParam().shown);
    tap("保存");
    ASSERT_TRUE(waitForHud("操作成功!"));
    EXPECT_EQ(sent("OtherRecord", "StartTime"), GetParam().start);
    EXPECT_EQ(sent("OtherRecord", "EndTime"), GetParam().end);
}

// In "2008-x-2011" the middle piece is dropped: only the first and last pieces are sent.
INSTANTIATE_TEST_SUITE_P(Texts, EducationPeriods,
                         ::testing::Values(PeriodCase{"TwoYears", "2008-2011", "2008", "2011"},
                                           PeriodCase{"MoreDashes", "2008-x-2011", "2008", "2011"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
