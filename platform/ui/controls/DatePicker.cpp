/*
 * Wraps a three-column picker wheel of year, month and day around one current date, kept between a
 * minimum and an optional maximum. The wheel asks this class for row counts and row labels, and
 * reports each choice to chosen. chosen turns the row into a date, clamps it, and turns the wheel
 * back when needed. The date and bound setters clamp the date and call showDate, which reloads
 * every column before turning the wheel, since the day count and the greyed rows depend on the
 * date.
 */
#include "platform/ui/controls/DatePicker.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"

namespace platform {
namespace {
// Years offered after today's when there is no maximum.
constexpr int kYearsAhead = 100;
const QColor kEnabledColor(0, 0, 0);
const QColor kDisabledColor(190, 190, 190);

QDate makeDate(int year, int month, int day) {
    const QDate first(year, month, 1);
    // The day is cut to the month's length, so asking for the 31st in a 30-day month gives the
    // 30th.
    return QDate(year, month, std::min(day, first.daysInMonth()));
}
}  // namespace

DatePicker::DatePicker(QWidget* parent)
    : QWidget(parent), wheel_(new PickerView(this)), date_(Clock::current().now().date()) {
    setAccessibleName(QStringLiteral("日期"));
    wheel_->setRowCount(this, [this](int column) {
        switch (column) {
            case Year:
                return lastYear() - firstYear() + 1;
            case Month:
                return 12;
            default:
                // The day column has as many rows as the current month has days, which is why the
                // wheel reloads whenever the date changes.
                return date_.daysInMonth();
        }
    });
    wheel_->setRowView(this, [this](int row, int column, QWidget* reusing) -> QWidget* {
        auto* label = qobject_cast<Label*>(reusing);
        if (!label) label = new Label();
        label->setFont(systemFont(18));
        label->setAlignment(Qt::AlignHCenter);
        static const QString kFormats[] = {QStringLiteral("%1年"), QStringLiteral("%1月"),
                                           QStringLiteral("%1日")};
        const QDate d = dateForRow(row, column);
        label->setText(kFormats[column].arg(column == Year    ? d.year()
                                            : column == Month ? d.month()
                                                              : row + 1));
        // Rows outside the bounds are greyed, not removed, and choosing one is clamped back in
        // chosen.
        const bool outside = d < minimum_ || (maximum_.isValid() && d > maximum_);
        label->setTextColor(outside ? kDisabledColor : kEnabledColor);
        return label;
    });
    wheel_->setDidSelectRow(this, [this](int row, int column) { chosen(row, column); });
    wheel_->setNumberOfComponents(3);
    showDate(false);
}

QSize DatePicker::sizeHint() const {
    return QSize(320, PickerView::kDefaultHeight);
}

void DatePicker::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    wheel_->setGeometry(rect());
}

int DatePicker::lastYear() const {
    // The last year is never before firstYear, so the year column always has at least one row.
    if (maximum_.isValid()) return std::max(maximum_.year(), firstYear());
    return std::max(Clock::current().now().date().year() + kYearsAhead, firstYear());
}

QDate DatePicker::clamp(const QDate& d) const {
    if (d < minimum_) return minimum_;
    if (maximum_.isValid() && d > maximum_) return maximum_;
    return d;
}

// The date a row stands for, the other columns kept (the day cut to the month's length).
QDate DatePicker::dateForRow(int row, int column) const {
    switch (column) {
        case Year:
            return makeDate(firstYear() + row, date_.month(), date_.day());
        case Month:
            return makeDate(date_.year(), row + 1, date_.day());
        default:
            return makeDate(date_.year(), date_.month(), row + 1);
    }
}

void DatePicker::setDate(const QDate& date, bool animated) {
    if (!date.isValid()) return;
    date_ = clamp(date);
    showDate(animated);
}

void DatePicker::setMinimumDate(const QDate& date) {
    // An invalid date falls back to the fixed floor in the code, and a maximum below the new
    // minimum is raised to it.
    minimum_ = date.isValid() ? date : QDate(1900, 1, 1);
    if (maximum_.isValid() && maximum_ < minimum_) maximum_ = minimum_;
    date_ = clamp(date_);
    showDate(false);
}

void DatePicker::setMaximumDate(const QDate& date) {
    // An invalid maximum means no upper bound. A valid one below the minimum pulls the minimum
    // down to it.
    maximum_ = date;
    if (maximum_.isValid() && maximum_ < minimum_) minimum_ = maximum_;
    date_ = clamp(date_);
    showDate(false);
}

void DatePicker::showDate(bool animated) {
    // Row counts and greyed rows depend on the date: reload, then turn to it.
    wheel_->reloadAllComponents();
    wheel_->selectRow(date_.year() - firstYear(), Year, animated);
    wheel_->selectRow(date_.month() - 1, Month, animated);
    wheel_->selectRow(date_.day() - 1, Day, animated);
}

void DatePicker::chosen(int row, int column) {
    // Example: with the 31st of March shown, turning the month to February gives the 28th or 29th
    // through makeDate. showDate then reloads the day column to that month's length and turns the
    // wheel to that day.
    const QDate wanted = dateForRow(row, column);
    const QDate next = clamp(wanted);
    const bool changed = next != date_;
    date_ = next;
    // A day cut to a shorter month, or a date past either end, turns the wheel back.
    showDate(true);
    // The signal fires only when the clamped date differs, so a greyed row that clamps back to the
    // current date emits nothing.
    if (changed) emit valueChanged(date_);
}

}  // namespace platform
