// The birthday editor against the stand-in: what "提交" sends with the wheel untouched, the age
// and sign the wheel's date gives (whole years, the sign's edges), the maximum date, and the
// profile's row afterwards.

#include <QAccessible>
#include <QCoreApplication>
#include <QWheelEvent>

#include "core/ZTCommonUtil.h"
#include "me/ZTUserInfoBirthdayController.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"
#include "tests/me/ProfileEditorFixture.h"

using namespace zt::test;

namespace {

class Birthday : public Editors {
protected:
    ZTUserInfoBirthdayController* open() {
        return openEditor<ZTUserInfoBirthdayController>("年龄与星座");
    }
    static QDate today() { return platform::Clock::current().now().date(); }
    static QString signOf(const QDate& date) {
        return ZTCommonUtil::getConstellation(date.startOfDay());
    }
    // Turns the wheel to a date as a person would: year, then month, then day.
    void choose(ZTUserInfoBirthdayController* editor, const QDate& date) {
        platform::PickerView* wheel = editor->birthdayPickerView()->wheel();
        d->turnWheel(wheel, 0, date.year() - editor->birthdayPickerView()->minimumDate().year());
        d->turnWheel(wheel, 1, date.month() - 1);
        d->turnWheel(wheel, 2, date.day() - 1);
    }
    QString labels(ZTUserInfoBirthdayController* editor) const {
        return editor->ageView()->text() + "," + editor->constellationView()->text();
    }
};

TEST_F(Birthday, SubmitWithTheWheelUntouchedSendsTodayAgeZeroAndTodaysSign) {
    ZTUserInfoBirthdayController* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), "选择出生日期");
    EXPECT_EQ(labels(editor), ",") << "both values wait for the first turn";
    EXPECT_EQ(editor->birthdayPickerView()->date(), today());

    tap("提交");
    ASSERT_TRUE(waitForHud("更新成功"));
    const QString sign = signOf(today());
    EXPECT_EQ(sent("UpdateAge", "Birthday"), today().toString("yyyy-MM-dd"));
    EXPECT_EQ(sent("UpdateAge", "Age"), "0");
    EXPECT_EQ(sent("UpdateAge", "Constellation"), sign);
    EXPECT_EQ(rowText("BIRTHDAY_ITEM"), "0岁," + sign) << "told before the message shows";
    EXPECT_TRUE(isPresented(editor));
    d->advance(1000 + kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
}

struct DateCase {
    const char* name;
    QDate date;
    QString labels;  // "age,sign"
};

TEST_F(Birthday, TheWheelsDateGivesWholeYearsAndTheSign) {
    ZTUserInfoBirthdayController* editor = open();
    ASSERT_NE(editor, nullptr);
    const QDate t = today();
    const int y = t.year() - 2;  // two years before: every month lies in the past
    const QList<DateCase> cases = {
        {"ExactlyOneYearAgo", t.addYears(-1), "1岁," + signOf(t.addYears(-1))},
        {"OneDayLater", t.addYears(-1).addDays(1), "0岁," + signOf(t.addYears(-1).addDays(1))},
        {"December20", QDate(y, 12, 20), QStringLiteral("%1岁,射手座").arg(t.year() - y - 1)},
        {"December21", QDate(y, 12, 21), QStringLiteral("%1岁,摩羯座").arg(t.year() - y - 1)},
        {"January19", QDate(y, 1, 19), QStringLiteral("%1岁,摩羯座").arg(t.year() - y)},
        {"January20", QDate(y, 1, 20), QStringLiteral("%1岁,水瓶座").arg(t.year() - y)},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        choose(editor, c.date);
        EXPECT_EQ(editor->birthdayPickerView()->date(), c.date);
        EXPECT_EQ(labels(editor), c.labels);
    }

    // The last choice is what goes out, and the row reads "N岁,sign".
    tap("提交");
    ASSERT_TRUE(waitForHud("更新成功"));
    EXPECT_EQ(sent("UpdateAge", "Birthday"), QDate(y, 1, 20).toString("yyyy-MM-dd"));
    EXPECT_EQ(sent("UpdateAge", "Age"), QString::number(t.year() - y));
    EXPECT_EQ(sent("UpdateAge", "Constellation"), "水瓶座");
    EXPECT_EQ(rowText("BIRTHDAY_ITEM"), QStringLiteral("%1岁,水瓶座").arg(t.year() - y));
}

TEST_F(Birthday, NoDateAfterTodayCanBeChosen) {
    ZTUserInfoBirthdayController* editor = open();
    ASSERT_NE(editor, nullptr);
    platform::PickerView* wheel = editor->birthdayPickerView()->wheel();
    // This year's last month and day: the wheel turns back to today.
    d->turnWheel(wheel, 1, 11);
    d->turnWheel(wheel, 2, 27);
    EXPECT_LE(editor->birthdayPickerView()->date(), today());
    EXPECT_EQ(editor->birthdayPickerView()->maximumDate(), today());
    EXPECT_TRUE(editor->ageView()->text().isEmpty() || editor->ageView()->text() == "0岁");
}

// "提交" while the year still turns, after a flick or a notch of the mouse wheel: the turn ends
// there, and the date it comes to show is the one sent and shown.
TEST_F(Birthday, ASubmitDuringATurnSendsWhatTheWheelComesToShow) {
    for (const bool flick : {true, false}) {
        SCOPED_TRACE(flick ? "Flick" : "MouseWheel");
        ZTUserInfoBirthdayController* editor = open();
        ASSERT_NE(editor, nullptr);
        const QDate chosen(today().year() - 20, 1, 20);
        choose(editor, chosen);
        QWidget* years = editor->birthdayPickerView()->wheel()->componentView(0);
        if (flick) {
            const QPoint from = years->mapTo(d->window(), years->rect().center());
            d->swipe(from, from - QPoint(0, platform::PickerView::kRowHeight), 6);
        } else {
            QWheelEvent notch(QPointF(10, 10), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(years, &notch);
        }
        tap("提交");
        ASSERT_TRUE(waitForHud("更新成功"));
        const QDate shown = chosen.addYears(1);
        const QString age = QString::number(ZTUserInfoBirthdayController::ageForBirthday(shown));
        EXPECT_EQ(editor->birthdayPickerView()->date(), shown);
        EXPECT_EQ(labels(editor), age + "岁,水瓶座");
        EXPECT_EQ(sent("UpdateAge", "Birthday"), shown.toString("yyyy-MM-dd"));
        EXPECT_EQ(sent("UpdateAge", "Age"), age);
        EXPECT_EQ(rowText("BIRTHDAY_ITEM"), age + "岁,水瓶座");
        d->advance(1000 + kTransitionMs);
        ASSERT_EQ(d->topViewController(), profile);
    }
}

// From the keyboard alone: Tab reaches each wheel, Up and Down turn it a row (Home and End to its
// ends), the wheel reads as its new row, Return does not turn it, and "提交" sends the turned date.
TEST_F(Birthday, TheKeyboardTurnsTheWheelsAndSendsTheTurnedDate) {
    ZTUserInfoBirthdayController* editor = open();
    ASSERT_NE(editor, nullptr);
    platform::PickerView* wheel = editor->birthdayPickerView()->wheel();
    const auto tabTo = [this](QWidget* target) {
        for (int i = 0; i < 20 && d->focused() != target; ++i) d->press(Qt::Key_Tab);
        return d->focused() == target;
    };
    const auto readsAs = [](QWidget* column) {
        return QAccessible::queryAccessibleInterface(column)->text(QAccessible::Name);
    };
    const QDate t = today();
    ASSERT_TRUE(tabTo(wheel->componentView(0)));
    d->press(Qt::Key_Up);
    d->press(Qt::Key_Up);
    d->press(Qt::Key_Down);
    d->press(Qt::Key_Up);
    d->advance(platform::PickerView::kSettleMs + 20);
    EXPECT_EQ(readsAs(wheel->componentView(0)), QStringLiteral("%1年").arg(t.year() - 2));
    ASSERT_TRUE(tabTo(wheel->componentView(1)));
    d->press(Qt::Key_Home);
    d->press(Qt::Key_Down);
    d->press(Qt::Key_Down);
    d->press(Qt::Key_Return);
    d->advance(platform::PickerView::kSettleMs + 20);
    EXPECT_EQ(readsAs(wheel->componentView(1)), QStringLiteral("3月"));
    ASSERT_TRUE(tabTo(wheel->componentView(2)));
    d->press(Qt::Key_End);
    d->press(Qt::Key_Up);
    d->advance(platform::PickerView::kSettleMs + 20);
    const QDate turned(t.year() - 2, 3, 30);
    EXPECT_EQ(editor->birthdayPickerView()->date(), turned);
    // What the turn gives, the age and the sign, are stops of their own, read as they stand.
    for (const char* given : {"ageView", "constellationView"}) {
        QWidget* value = d->findByName(QString::fromLatin1(given));
        ASSERT_TRUE(tabTo(value)) << given;
        EXPECT_EQ(readsAs(value), qobject_cast<platform::Label*>(value)->text());
        EXPECT_FALSE(readsAs(value).isEmpty()) << given;
    }

    QWidget* submit = d->find(QStringLiteral("提交"));
    ASSERT_TRUE(tabTo(submit));
    d->press(Qt::Key_Return);
    ASSERT_TRUE(waitForHud("更新成功"));
    EXPECT_EQ(sent("UpdateAge", "Birthday"), turned.toString("yyyy-MM-dd"));
}

TEST_F(Birthday, ARefusalKeepsTheDateAndTellsTheProfileNothing) {
    standin->hold("UpdateAge", 200, R"({"Status": 3, "Msg": "生日不正确"})");
    ZTUserInfoBirthdayController* editor = open();
    ASSERT_NE(editor, nullptr);
    const QDate date = today().addYears(-20);
    choose(editor, date);
    tap("提交");
    EXPECT_TRUE(waitForHud("更新中"));
    standin->release("UpdateAge");
    EXPECT_TRUE(waitForHud("生日不正确"));
    d->advance(2000);
    EXPECT_TRUE(isPresented(editor));
    EXPECT_EQ(editor->birthdayPickerView()->date(), date);
    EXPECT_EQ(editor->ageView()->text(), "20岁");
    EXPECT_EQ(rowText("BIRTHDAY_ITEM"), "20岁,摩羯座") << "the loaded values stay";
}

}  // namespace
