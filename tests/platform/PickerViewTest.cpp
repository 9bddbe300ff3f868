// The picker wheel and the date picker on it, driven as a person would (drags, taps, the mouse
// wheel) in virtual time.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QWheelEvent>

#include "platform/foundation/Clock.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Accessibility.h"
#include "tests/support/Driver.h"

namespace {

using platform::PickerView;
// Where the middle row's view starts.
constexpr int kMiddleTop = PickerView::kDefaultHeight / 2 - PickerView::kRowHeight / 2;

struct Selection {
    int row;
    int component;
    bool operator==(const Selection&) const = default;
};

// Two columns: "a0".."a29" and "b0".."b4"; counts what it makes.
struct Wheel {
    zt::test::Driver d;
    platform::ViewController* vc = new platform::ViewController();
    PickerView* wheel = nullptr;
    QObject* owner = new QObject();
    QList<int> counts{30, 5};
    int made = 0;
    int reused = 0;
    QList<Selection> chosen;

    Wheel() {
        d.show(vc);
        wheel = new PickerView(vc->view());
        wheel->setGeometry(0, 300, 375, PickerView::kDefaultHeight);
        wheel->setRowCount(owner, [this](int c) { return counts.value(c); });
        wheel->setRowView(owner, [this](int row, int c, QWidget* reusing) -> QWidget* {
            auto* label = qobject_cast<platform::Label*>(reusing);
            if (label) {
                ++reused;
            } else {
                label = new platform::Label();
                ++made;
            }
            label->setText(QStringLiteral("%1%2").arg(c == 0 ? "a" : "b").arg(row));
            return label;
        });
        wheel->setDidSelectRow(owner, [this](int row, int c) { chosen.append({row, c}); });
        wheel->setNumberOfComponents(2);
        wheel->show();
        d.settle();
    }
    ~Wheel() { delete owner; }
    QPoint centre(int c) const {
        QWidget* col = wheel->componentView(c);
        return col->mapTo(d.window(), col->rect().center());
    }
};

TEST(PickerView, ShowsRowsAroundTheSelectionAndReusesTheirViews) {
    Wheel w;
    EXPECT_EQ(w.wheel->numberOfRows(0), 30);
    EXPECT_EQ(w.wheel->selectedRow(0), 0);
    ASSERT_TRUE(w.wheel->viewForRow(0, 0));
    EXPECT_EQ(w.wheel->viewForRow(0, 0)->geometry().top(), kMiddleTop);
    EXPECT_EQ(w.wheel->viewForRow(0, 0)->geometry().left(), 10) << "a row keeps off the edge";
    EXPECT_FALSE(w.wheel->viewForRow(10, 0)) << "out of sight";
    EXPECT_EQ(w.wheel->componentView(0)->accessibleName(), QStringLiteral("a0"));

    for (int r = 1; r < 30; ++r) w.wheel->selectRow(r, 0, false);
    // At most nine rows of 36 points are in sight of 216 (four each side of the middle), and
    // the second column shows its five.
    EXPECT_LE(w.made, 9 + 5) << "rows scrolled into sight take the views that left it";
    EXPECT_GT(w.reused, 20);
    EXPECT_EQ(w.wheel->selectedRow(0), 29);
    EXPECT_EQ(w.wheel->componentView(0)->accessibleName(), QStringLiteral("a29"));
    EXPECT_TRUE(w.chosen.isEmpty()) << "rows selected by code are not reported";
}

TEST(PickerView, APersonsDragTapAndWheelAreReportedOnceTheColumnRests) {
    Wheel w;
    // A drag of two rows upwards.
    w.d.swipe(w.centre(0), w.centre(0) - QPoint(0, 2 * PickerView::kRowHeight + 5), 6);
    EXPECT_TRUE(w.chosen.isEmpty()) << "still settling";
    w.d.advance(PickerView::kSettleMs);
    EXPECT_EQ(w.chosen, (QList<Selection>{{2, 0}}));
    EXPECT_EQ(w.wheel->selectedRow(0), 2);
    EXPECT_EQ(w.wheel->viewForRow(2, 0)->geometry().top(), kMiddleTop);

    // A tap on the row below the middle turns to it.
    w.chosen.clear();
    w.d.tapAt(w.centre(1) + QPoint(0, PickerView::kRowHeight));
    w.d.advance(PickerView::kSettleMs);
    EXPECT_EQ(w.chosen, (QList<Selection>{{1, 1}}));

    // The mouse wheel, one row a notch; a drag far past the end stops on the last row.
    w.chosen.clear();
    QWheelEvent notch(QPointF(10, 10), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w.wheel->componentView(1), &notch);
    w.d.advance(PickerView::kSettleMs);
    w.d.swipe(w.centre(1), w.centre(1) - QPoint(0, 300), 8);
    w.d.advance(PickerView::kSettleMs);
    EXPECT_EQ(w.chosen, (QList<Selection>{{2, 1}, {4, 1}}));

    // A tap on the selected row changes nothing.
    w.chosen.clear();
    w.d.tapAt(w.centre(1));
    w.d.advance(PickerView::kSettleMs);
    EXPECT_TRUE(w.chosen.isEmpty());

    // The driver turns a column to a row the same way.
    w.d.turnWheel(w.wheel, 0, 17);
    EXPECT_EQ(w.wheel->selectedRow(0), 17);
    EXPECT_EQ(w.chosen.last(), (Selection{17, 0}));
}

TEST(PickerView, AColumnIsASpinBoxThatAScreenReaderTurnsRowByRow) {
    Wheel w;
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(w.wheel->componentView(1));
    ASSERT_TRUE(column && column->actionInterface());
    EXPECT_EQ(column->role(), QAccessible::SpinBox);
    EXPECT_EQ(column->text(QAccessible::Name), QStringLiteral("b0"));
    QAccessibleActionInterface* actions = column->actionInterface();
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));

    // Each step turns one row and is reported as a person's choice once the column rests; past
    // either end it stays.
    actions->doAction(QAccessibleActionInterface::increaseAction());
    w.d.advance(PickerView::kSettleMs);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    w.d.advance(PickerView::kSettleMs);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    w.d.advance(PickerView::kSettleMs);
    EXPECT_EQ(w.chosen, (QList<Selection>{{1, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(column->text(QAccessible::Name), QStringLiteral("b1"));
    w.wheel->selectRow(4, 1, false);
    w.chosen.clear();
    actions->doAction(QAccessibleActionInterface::increaseAction());
    w.d.advance(PickerView::kSettleMs);
    EXPECT_TRUE(w.chosen.isEmpty());
}

// A screen reader hears no change of a column's name: a column turned from the keys says the row
// it comes to rest on as a notification; a turn by touch says nothing. A column's title goes with
// its row in its name.
TEST(PickerView, AColumnTurnedByKeysSaysItsRowAndItsTitle) {
    zt::test::activateAccessibility();
    Wheel w;
    const auto told = [&w]() -> QString {
        QWidget* note = w.d.window()->findChild<QWidget*>(QStringLiteral("announcement"));
        return note && note->isVisible() ? note->accessibleName() : QString();
    };
    QWidget* column = w.wheel->componentView(1);
    w.d.swipe(w.centre(1), w.centre(1) - QPoint(0, PickerView::kRowHeight), 8);
    w.d.advance(PickerView::kSettleMs);
    ASSERT_EQ(w.wheel->selectedRow(1), 1);
    EXPECT_EQ(told(), QString()) << "a drag is seen, not said";

    column->setFocus(Qt::TabFocusReason);
    w.d.press(Qt::Key_Down);
    w.d.advance(PickerView::kSettleMs);
    EXPECT_EQ(told(), QStringLiteral("b2"));
    w.d.press(Qt::Key_Home);
    w.d.advance(PickerView::kSettleMs);
    EXPECT_EQ(told(), QStringLiteral("b0"));

    w.wheel->setComponentTitle(1, QStringLiteral("入学时间"));
    EXPECT_EQ(column->accessibleName(), QStringLiteral("入学时间 b0"));
    w.d.press(Qt::Key_End);
    w.d.advance(PickerView::kSettleMs);
    EXPECT_EQ(told(), QStringLiteral("b4")) << "the row alone, as it changes";
    EXPECT_EQ(column->accessibleName(), QStringLiteral("入学时间 b4"));
}

TEST(PickerView, AnimatedSelectionAndReload) {
    Wheel w;
    w.wheel->selectRow(10, 0, true);
    EXPECT_EQ(w.wheel->selectedRow(0), 10) << "selected at once";
    w.d.advance(PickerView::kSettleMs * 3 / 4);
    QWidget* ten = w.wheel->viewForRow(10, 0);
    ASSERT_TRUE(ten);
    EXPECT_GT(ten->geometry().top(), kMiddleTop) << "still turning";
    w.d.advance(PickerView::kSettleMs);
    EXPECT_EQ(w.wheel->viewForRow(10, 0)->geometry().top(), kMiddleTop);

    // Fewer rows than the selection: the last row; no rows: nothing selected.
    w.counts[0] = 4;
    const int reusedBefore = w.reused;
    w.wheel->reloadComponent(0);
    EXPECT_EQ(w.wheel->numberOfRows(0), 4);
    EXPECT_EQ(w.wheel->selectedRow(0), 3);
    EXPECT_GT(w.reused, reusedBefore) << "the views in sight are offered again";
    EXPECT_EQ(static_cast<platform::Label*>(w.wheel->viewForRow(3, 0))->text(), "a3");
    w.counts[1] = 0;
    w.wheel->reloadComponent(1);
    EXPECT_EQ(w.wheel->selectedRow(1), -1);
    EXPECT_FALSE(w.wheel->viewForRow(0, 1));
    w.d.tapAt(w.centre(1));
    EXPECT_TRUE(w.chosen.isEmpty());

    // Once the owner is gone the wheel asks nothing and reports nothing.
    delete w.owner;
    w.owner = nullptr;
    w.wheel->reloadAllComponents();
    EXPECT_EQ(w.wheel->numberOfRows(0), 0);
}

struct Dates {
    zt::test::Driver d;
    platform::ViewController* vc = new platform::ViewController();
    platform::DatePicker* picker = nullptr;
    QList<QDate> changes;
    QDate today;

    Dates() {
        d.show(vc);
        today = platform::Clock::current().now().date();
        picker = new platform::DatePicker(vc->view());
        picker->setGeometry(0, 400, 375, 216);
        picker->setMaximumDate(today);
        picker->show();
        QObject::connect(picker, &platform::DatePicker::valueChanged,
                         [this](const QDate& date) { changes << date; });
        d.settle();
    }
    QString shown(int row, int column) const {
        auto* l = qobject_cast<platform::Label*>(picker->wheel()->viewForRow(row, column));
        return l ? l->text() : QString();
    }
};

TEST(DatePicker, StartsTodayAndReportsThePersonsChoices) {
    Dates t;
    EXPECT_EQ(t.picker->date(), t.today);
    const int yearRow = t.today.year() - 1900;
    EXPECT_EQ(t.picker->wheel()->selectedRow(0), yearRow);
    EXPECT_EQ(t.shown(yearRow, 0), QStringLiteral("%1年").arg(t.today.year()));
    EXPECT_EQ(t.shown(t.today.month() - 1, 1), QStringLiteral("%1月").arg(t.today.month()));
    EXPECT_EQ(t.shown(t.today.day() - 1, 2), QStringLiteral("%1日").arg(t.today.day()));
    t.d.render(t.picker, QStringLiteral("platform_date_picker"));

    t.d.turnWheel(t.picker->wheel(), 0, yearRow - 20);
    EXPECT_EQ(t.picker->date(), t.today.addYears(-20));
    EXPECT_EQ(t.changes.last(), t.today.addYears(-20));

    // Set by code: no report.
    const int reported = int(t.changes.size());
    t.picker->setDate(QDate(2000, 1, 31));
    EXPECT_EQ(t.changes.size(), reported);
    EXPECT_EQ(t.picker->wheel()->selectedRow(2), 30);
}

TEST(DatePicker, CutsTheDayToTheMonthAndTurnsBackFromPastTheMaximum) {
    Dates t;
    t.picker->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(t.picker->wheel()->numberOfRows(2), 29);
    t.d.turnWheel(t.picker->wheel(), 0, 2023 - 1900);
    EXPECT_EQ(t.picker->date(), QDate(2023, 2, 28));
    EXPECT_EQ(t.picker->wheel()->numberOfRows(2), 28);
    EXPECT_EQ(t.picker->wheel()->selectedRow(2), 27);

    // Past the maximum the rows are grey, and a choice there turns back to the maximum.
    t.picker->setDate(t.today.addDays(-40));
    t.changes.clear();
    const int lastYearRow = t.today.year() - 1900;
    EXPECT_EQ(t.picker->wheel()->numberOfRows(0), lastYearRow + 1) << "no year after this one";
    if (t.today.month() < 12) {
        t.picker->setDate(QDate(t.today.year(), t.today.month(), 1));
        auto* next =
            qobject_cast<platform::Label*>(t.picker->wheel()->viewForRow(t.today.month(), 1));
        ASSERT_TRUE(next);
        EXPECT_NE(next->textColor(), QColor(0, 0, 0)) << "a month after today is grey";
        t.d.turnWheel(t.picker->wheel(), 1, t.today.month());
        t.d.advance(PickerView::kSettleMs);
        EXPECT_EQ(t.picker->date(), t.today);
        EXPECT_EQ(t.picker->wheel()->selectedRow(1), t.today.month() - 1);
        EXPECT_EQ(t.changes.last(), t.today);
    }
}

}  // namespace
