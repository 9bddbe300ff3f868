#pragma once

#include "platform/foundation/Weak.h"

#include <QDate>

#include "platform/ui/screens/ViewController.h"

namespace platform {
class DatePicker;
class Label;
}  // namespace platform

// Told of a changed birthday: the sign's name and the age in whole years, as text.
class ZTUserInfoBirthdayControllerDelegate : public platform::Trackable {
public:
    virtual ~ZTUserInfoBirthdayControllerDelegate() = default;
    virtual void userInfoBirthdayDidSelectedWithConstellation(const QString& constellation,
                                                              const QString& age) = 0;
};

// The birthday editor "选择出生日期": a date wheel (today at most, today to begin with) and the
// age and sign the chosen date gives, shown once the wheel turns; "提交" sends date, age and
// sign ("UpdateAge") and tells the presenter the sign and the age.
class ZTUserInfoBirthdayController : public platform::ViewController {
    Q_OBJECT
public:
    explicit ZTUserInfoBirthdayController(QObject* parent = nullptr);

    void setDelegate(ZTUserInfoBirthdayControllerDelegate* delegate) { delegate_ = delegate; }
    platform::Label* ageView() const { return ageView_; }
    platform::Label* constellationView() const { return constellationView_; }
    platform::DatePicker* birthdayPickerView() const { return birthdayPickerView_; }

    // Whole years from the birthday to today (the platform clock), in the Gregorian calendar.
    static int ageForBirthday(const QDate& birthday);
    // The date as sent: "yyyy-MM-dd" in the Gregorian calendar, whatever the device's settings.
    static QString birthdayText(const QDate& birthday);

    // "返回": closes without a request and without a report.
    void returnForward();
    // "提交".
    void submitBirthday();

protected:
    void viewDidLoad() override;

private:
    QWidget* setupAgeView();
    QWidget* setupConstellationView();
    void setupBirthdayPickView(QWidget* ageRow, QWidget* constellationRow);
    void dateChanged(const QDate& date);

    platform::Weak<ZTUserInfoBirthdayControllerDelegate> delegate_;
    platform::Label* ageView_ = nullptr;
    platform::Label* constellationView_ = nullptr;
    platform::DatePicker* birthdayPickerView_ = nullptr;
    // The date is on its way or the service took it: "提交" sends nothing more (another screen's
    // toast may replace the progress display, the success message lets touches through). A
    // failure clears it.
    bool submitted_ = false;
};
