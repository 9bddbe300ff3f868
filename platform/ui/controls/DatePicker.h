#pragma once

#include <QDate>
#include <QWidget>

namespace platform {

class PickerView;

// A date wheel in date mode: year, month and day columns ("2026年", "12月", "14日"), between a
// minimum date (1 January 1900 unless set) and an optional maximum date. Dates past the maximum
// show in grey; a choice that lands past either end turns back to it. The value-changed signal
// reports each date the person chooses (not dates set by code). Dates are calendar days in the
// Gregorian calendar.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // Today (the platform clock) until set.
    QDate date() const { return date_; }
    void setDate(const QDate& date, bool animated = false);
    QDate minimumDate() const { return minimum_; }
    void setMinimumDate(const QDate& date);
    // No maximum while null.
    QDate maximumDate() const { return maximum_; }
    void setMaximumDate(const QDate& date);

    PickerView* wheel() const { return wheel_; }

    QSize sizeHint() const override;

signals:
    void valueChanged(const QDate& date);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    enum Column { Year = 0, Month = 1, Day = 2 };
    int firstYear() const { return minimum_.year(); }
    int lastYear() const;
    QDate clamp(const QDate& d) const;
    QDate dateForRow(int row, int column) const;
    void showDate(bool animated);
    void chosen(int row, int column);

    PickerView* wheel_;
    QDate date_;
    QDate minimum_{1900, 1, 1};
    QDate maximum_;
};

}  // namespace platform
