/*
 * Lets the student pick a birthday, shows the resulting age and star sign, and saves them. The
 * wheel is capped at today. Each wheel change passes through dateChanged to fill both value rows.
 * submitBirthday stops a turning wheel, reads its date, formats the three values and sends them
 * through ZTSave. The delegate hears as soon as the service takes the update, and the screen
 * closes after the success message.
 */
#include "me/ZTUserInfoBirthdayController.h"

#include <QHBoxLayout>

#include "core/Constant.h"
#include "core/ZTCommonUtil.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/api/ZTSave.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/UIViewExtension.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/layout/Column.h"

namespace {
constexpr int kHintHeightPt = 30;

QString signOf(const QDate& date) {
    // startOfDay turns the date into a local-time date-time, which is what getConstellation takes.
    return ZTCommonUtil::getConstellation(date.startOfDay());
}

// A white row with a title on the left and a value on the right; returns the row.
QWidget* valueRow(const QString& title, platform::Label* value, QWidget* parent) {
    // The value label is moved into the row. The stretch pushes it to the right edge, and the
    // title stays on the left.
    auto* row = new QWidget(parent);
    look::setBackgroundColor(row, Qt::white);
    UIViewExtension::appendSeparator(row);
    auto* titleLabel = new platform::Label(title, row);
    value->setParent(row);
    value->setTextColor(Constant::lightGrayColor());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(look::kInsetPt, 0, look::kInsetPt, 0);
    line->addWidget(titleLabel, 0, Qt::AlignVCenter);
    line->addStretch();
    line->addWidget(value, 0, Qt::AlignVCenter);
    return row;
}
}  // namespace

ZTUserInfoBirthdayController::ZTUserInfoBirthdayController(QObject* parent)
    : platform::ViewController(parent) {}

// Counts whole years and subtracts one if this year's month and day come before the birthday's. A
// birthday one day later in the year than today, 14 years back, gives 13. A 29 February birthday
// is reached on 1 March in non-leap years.
int ZTUserInfoBirthdayController::ageForBirthday(const QDate& birthday) {
    const QDate today = platform::Clock::current().now().date();
    int years = today.year() - birthday.year();
    if (today.month() < birthday.month() ||
        (today.month() == birthday.month() && today.day() < birthday.day()))
        --years;
    return years;
}

// Zero-padded, so the text always has ten characters for four-digit years.
QString ZTUserInfoBirthdayController::birthdayText(const QDate& birthday) {
    // QDate formats in the proleptic Gregorian calendar with ASCII digits.
    return birthday.toString(QStringLiteral("yyyy-MM-dd"));
}

void ZTUserInfoBirthdayController::viewDidLoad() {
    setTitle(QStringLiteral("选择出生日期"));
    navigationItem()->setTitle(QStringLiteral("选择出生日期"));
    look::setBackgroundColor(view(), Constant::darkGrayColor());
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this] { returnForward(); }));
    navigationItem()->setRightBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("提交"), this, [this] { submitBirthday(); }));
    // The rows are made first so the column in setupBirthdayPickView can place them.
    QWidget* ageRow = setupAgeView();
    QWidget* constellationRow = setupConstellationView();
    setupBirthdayPickView(ageRow, constellationRow);
    // Each wheel change rewrites the age and sign labels.
    connect(birthdayPickerView_, &platform::DatePicker::valueChanged, this,
            &ZTUserInfoBirthdayController::dateChanged);
}

QWidget* ZTUserInfoBirthdayController::setupAgeView() {
    ageView_ = new platform::Label();
    ageView_->setObjectName(QStringLiteral("ageView"));
    // What a turn of the wheels gives: a student reaches it with Tab, read as it stands then.
    platform::keyboard::setReadable(ageView_);
    return valueRow(QStringLiteral("年龄"), ageView_, view());
}

QWidget* ZTUserInfoBirthdayController::setupConstellationView() {
    constellationView_ = new platform::Label();
    constellationView_->setObjectName(QStringLiteral("constellationView"));
    platform::keyboard::setReadable(constellationView_);
    return valueRow(QStringLiteral("星座"), constellationView_, view());
}

void ZTUserInfoBirthdayController::setupBirthdayPickView(QWidget* ageRow,
                                                         QWidget* constellationRow) {
    // The maximum keeps future dates off the wheel, so the age is never negative.
    const QDate today = platform::Clock::current().now().date();
    birthdayPickerView_ = new platform::DatePicker(view());
    birthdayPickerView_->setObjectName(QStringLiteral("birthdayPickerView"));
    look::setBackgroundColor(birthdayPickerView_, Qt::white);
    birthdayPickerView_->setMaximumDate(today);
    birthdayPickerView_->setDate(today);

    auto* hint = look::label(QStringLiteral("选择出生日期,系统会自动转换为年龄及星座"),
                             look::kBodyFontPt, look::secondaryTextColor(), view());
    hint->setAlignment(Qt::AlignHCenter);
    look::setBackgroundColor(hint, Qt::white);

    // The two value rows under the top gap; the hint, a line and the wheel at the bottom.
    platform::Column(view())
        .gap(look::kInsetPt)
        .block(ageRow, look::kRowHeightPt)
        .block(constellationRow, look::kRowHeightPt)
        .stretch()
        .block(hint, kHintHeightPt)
        .block(look::separator(view()))
        .block(birthdayPickerView_, birthdayPickerView_->sizeHint().height());
}

void ZTUserInfoBirthdayController::dateChanged(const QDate& date) {
    ageView_->setText(QStringLiteral("%1岁").arg(ageForBirthday(date)));
    constellationView_->setText(signOf(date));
}

void ZTUserInfoBirthdayController::returnForward() {
    // Dismisses this screen itself, unlike the forms that close their navigation controller.
    dismissViewController(true);
}

void ZTUserInfoBirthdayController::submitBirthday() {
    if (submitted_) return;
    // A turn on its way ends now: the date sent is the one the wheel comes to show.
    birthdayPickerView_->wheel()->finishTurning();
    // The age and sign sent are computed from this same date, so they always match the birthday
    // text.
    const QDate date = birthdayPickerView_->date();
    const QString birthday = birthdayText(date);
    const QString age = QString::number(ageForBirthday(date));
    const QString constellation = signOf(date);
    // The flag is set only once the values are ready; repeated taps after this send nothing.
    submitted_ = true;
    ZTHub::progress(this, QStringLiteral("更新中"));
    // The presenter hears of the date the service took as it arrives, also when the student has
    // left the editor before the reply; the editor closes after the message.
    ZTSave<ZTBaseResponseModel>::send(
        ZTApiUserInfoService::apiUpdateBirthdayWithConstellation(constellation, age, birthday),
        this, QStringLiteral("更新成功"))
        .asTaken([target = delegate_, constellation, age](const auto&) {
            if (target) target->userInfoBirthdayDidSelectedWithConstellation(constellation, age);
        })
        .forScreen([this](const auto&) { returnForward(); })
        .onFailure([this](const platform::Error& error) {
            // Clearing the flag lets "提交" send again; the error's debug text goes to the log, and
            // its readable text to the toast.
            submitted_ = false;
            platform::log(error.debugString());
            ZTHub::toast(error.localizedDescription());
        });
}
