/*
 * Edits one education record, either adding a new one or modifying an existing one. viewDidLoad
 * adds the save button, the title, a back button in modify mode, the two rows, and a tap that puts
 * the keyboard away. The rows make the school field and the period label on demand. In add mode,
 * edits are written into the shared record at once. submit validates the shown text, copies it
 * into the record and sends it through ZTSave. A failure clears submitted_ so that saving can be
 * tried again.
 */
#include "me/ZTUserInfoAcademicFormController.h"

#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/api/ZTSave.h"
#include "core/model/ZTOtherRecordItem.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTHub.h"
#include "me/MeUi.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTMenuSectionView.h"
#include "me/ZTSchollPeriodPicker.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/KeyboardFrame.h"
#include "platform/ui/screens/NavigationController.h"

namespace {
const QString kSchoolMark = QStringLiteral("SCHOOL_NAME");
const QString kPeriodMark = QStringLiteral("PERIOD_ITEM");
// The field's width is the screen width minus this offset and the trailing margin.
constexpr int kSchoolFieldLeftPt = 60;  // from the row's left edge
// The school field leaves the row's separator free.
constexpr int kSchoolFieldHeightPt = look::kRowHeightPt - 2;

// period("2015", "2018") gives "2015-2018"; submit splits on '-' to get the two years back.
QString period(const QString& start, const QString& end) {
    return QStringLiteral("%1-%2").arg(start, end);
}

using FormDelegate = platform::Weak<ZTUserInfoAcademicFormControllerDelegate>;

// An added record goes to the stage screen, which closes and passes it on; with that screen gone,
// straight to the profile.
void reportAdded(const FormDelegate& stages, const FormDelegate& records,
                 const std::shared_ptr<ZTOtherRecordItem>& saved) {
    // The stage screen comes first. The records screen is told only when the stage screen's weak
    // reference is already empty, so at most one of them hears of the record.
    if (stages)
        stages->userInfoAddCademicWithRecordItem(saved);
    else if (records)
        records->userInfoAddCademicWithRecordItem(saved);
}
}  // namespace

ZTUserInfoAcademicFormController::ZTUserInfoAcademicFormController(QObject* parent)
    : platform::ViewController(parent) {}

std::shared_ptr<ZTOtherRecordItem> ZTUserInfoAcademicFormController::recordItem() {
    // The record is made on first use, so recordItem never returns null.
    if (!recordItem_) recordItem_ = std::make_shared<ZTOtherRecordItem>();
    return recordItem_;
}

void ZTUserInfoAcademicFormController::viewDidLoad() {
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    navigationItem()->setRightBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("保存"), this, [this] { submit(); }));
    // Every type other than Modify gets the add title.
    const QString title =
        formType_ == Modify ? QStringLiteral("修改学历") : QStringLiteral("添加学历");
    setTitle(title);
    navigationItem()->setTitle(title);
    // In add mode no left button is set here.
    if (formType_ == Modify)
        navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
            QStringLiteral("返回"), this, [this] { returnForward(); }));
    setupViews();
    // A tap beside the fields puts the keyboard away. To a screen reader that is a control as
    // large as the screen, in front of the rows: one only while there is a keyboard to put away.
    auto* dismiss = platform::TapGesture::onTap(view(), this, [this] { gesAction(); });
    // offerDismiss is copied into the keyboard callback. Calling it once now matches the current
    // keyboard state before any frame change arrives.
    const auto offerDismiss = [this, dismiss] {
        const bool up = platform::KeyboardFrame::shared().isVisible();
        // Without a keyboard, the screen reads by its bar's title again.
        setAccessibleTitle(up ? QStringLiteral("收起键盘") : QString());
        dismiss->setExposedToScreenReader(up);
    };
    offerDismiss();
    platform::KeyboardFrame::shared().onWillChangeFrame(
        this, [offerDismiss](QRectF, qint64) { offerDismiss(); });
}

void ZTUserInfoAcademicFormController::setupViews() {
    rootView_ = new ZTUserInfoStackView(view());
    platform::Column(view()).fill(rootView_);

    const std::shared_ptr<ZTOtherRecordItem> record = recordItem();
    // In modify mode nothing is written into the record until submit, so leaving the form leaves
    // the presenter's record as it was.
    const bool drafting = formType_ == Add;
    rootView_->addStackView(
        ZTMenuSectionView::menuSectionWithTitle(QStringLiteral("在校信息"), me::kSectionHeightPt));
    auto* school = ZTMenuItemView::menuItemViewWithTitle(
        QStringLiteral("学校"), look::kRowHeightPt,
        [this, record, drafting]() -> QWidget* {
            auto* field = schoolField_ = new platform::TextField();
            field->setFrame(false);
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            field->setPlaceholderText(QStringLiteral("学校"));
            field->setText(record->schoolName);
            // A new record keeps what is typed, so the form shows it again for another stage.
            if (drafting)
                connect(field, &QLineEdit::textChanged, this,
                        [record](const QString& text) { record->schoolName = text; });
            return field;
        },
        [](QWidget* field) {
            // Width = screenWidth − kSchoolFieldLeftPt − me::kRightViewTrailingPt, so the field
            // reaches from the offset to the trailing margin.
            field->resize(
                int(Constant::screenWidth()) - kSchoolFieldLeftPt - me::kRightViewTrailingPt,
                kSchoolFieldHeightPt);
        },
        nullptr);
    school->setIndicatorStyle(1);
    school->mark(kSchoolMark);
    rootView_->addStackView(school);

    // A record with only a start time shows "2015-"; with neither time set, the label starts
    // empty.
    const bool hasPeriod = !record->startTime.isEmpty() || !record->endTime.isEmpty();
    const QString shown = hasPeriod ? period(record->startTime, record->endTime) : QString();
    periodRow_ = ZTMenuItemView::menuItemViewWithTitle(
        QStringLiteral("在校时间"), look::kRowHeightPt,
        [this, shown]() -> QWidget* {
            // periodLabel_ is kept for choosePeriod to update and for periodText to read.
            auto* label = periodLabel_ = new platform::Label(shown);
            label->setMinimumWidth(0);
            return label;
        },
        [this](ZTBaseMenuItem*) { choosePeriod(); });
    periodRow_->mark(kPeriodMark);
    rootView_->addStackView(periodRow_);
}

void ZTUserInfoAcademicFormController::gesAction() {
    platform::endEditing(view());
}

void ZTUserInfoAcademicFormController::returnForward() {
    navigationController()->dismissViewController(true);
}

void ZTUserInfoAcademicFormController::choosePeriod() {
    // The keyboard goes away before the picker covers the screen.
    gesAction();
    auto* picker = new ZTSchollPeriodPicker();
    picker->setAccessibleName(QStringLiteral("在校时间"));  // the row that opened it
    const std::shared_ptr<ZTOtherRecordItem> record = recordItem();
    const bool drafting = formType_ == Add;
    picker->registerViewWillDissmissWithBlock(
        [this, record, drafting](const QString& start, const QString& end) {
            // If the label has not been made yet, only the record is updated, and only in add
            // mode.
            if (periodLabel_) {
                periodLabel_->setText(period(start, end));
                // Relayout so the row fits the new, possibly wider text.
                periodRow_->layoutSubviews();
            }
            if (drafting) {
                record->startTime = start;
                record->endTime = end;
            }
        });
    picker->showOver(navigationController());
    picker->pop();
}

QString ZTUserInfoAcademicFormController::schoolText() const {
    return schoolField_ ? schoolField_->text() : QString();
}

QString ZTUserInfoAcademicFormController::periodText() const {
    return periodLabel_ ? periodLabel_->text() : QString();
}

void ZTUserInfoAcademicFormController::submit() {
    // Repeated taps on "保存" do nothing while a save is pending or after one has succeeded.
    if (submitted_) return;
    gesAction();
    const QString school = schoolText();
    const QString periodShown = periodText();
    if (!ZTValidationService::validSchoolName(school)) {
        ZTHub::toast(QStringLiteral("学校名称必须4-20位"));
        return;
    }
    if (!ZTValidationService::validSchoolPeriodTime(periodShown)) {
        ZTHub::toast(QStringLiteral("请输入在校时间"));
        return;
    }
    // "2015-2018" gives ["2015", "2018"]; first and last skip any middle part, and text without
    // '-' puts the same string in both.
    const QStringList years = periodShown.split(QLatin1Char('-'));
    const std::shared_ptr<ZTOtherRecordItem> record = recordItem();
    record->startTime = years.first();
    record->endTime = years.last();
    record->schoolName = school;
    // The flag is set only after both checks pass, so a rejected entry can be corrected and saved
    // again.
    submitted_ = true;
    if (formType_ == Modify) {
        modifyRecord();
    } else if (formType_ == Add) {
        // Only add mode sets the stage; modify keeps the record's own.
        record->gradeName = graderName_;
        addRecord();
    }
}

void ZTUserInfoAcademicFormController::addRecord() {
    ZTHub::progress(this, QStringLiteral("添加中"));
    // The record the service added reaches the profile once the message has closed, also when
    // the student goes back from the form or the stages meanwhile.
    ZTSave<ZTOtherRecordItem>::send(
        ZTApiUserInfoService::apiAddDegressRecordWithRecordItem(recordItem()), this,
        QStringLiteral("操作成功!"))
        .forStudent([stages = delegate_,
                     records = recordsDelegate_](const std::shared_ptr<ZTOtherRecordItem>& saved) {
            reportAdded(stages, records, saved);
        })
        .onFailure([this](const platform::Error& error) {
            // Clearing the flag makes "保存" send again.
            submitted_ = false;
            ZTHub::dismiss(this);
            ZTHub::toast(error.localizedDescription());
        });
}

void ZTUserInfoAcademicFormController::modifyRecord() {
    ZTHub::progress(this, QStringLiteral("修改中"));
    // The profile takes the record the service took once the message has closed, also when the
    // student leaves the form meanwhile; then the form closes.
    ZTSave<ZTBaseResponseModel>::send(
        ZTApiUserInfoService::apiModifyDegressRecordWithRecordItem(recordItem()), this,
        QStringLiteral("操作成功!"))
        .forStudent([target = delegate_, record = recordItem()](const auto&) {
            // The captured record is the form's own record, already holding the submitted values.
            if (target) target->userInfoModifyCademicWithRecordItem(record);
        })
        .forScreen([this](const auto&) { returnForward(); })
        .onFailure([this](const platform::Error& error) {
            submitted_ = false;
            ZTHub::dismiss(this);
            ZTHub::toast(error.localizedDescription());
        });
}
