/*
 * Builds sign-up step 3 once in viewDidLoad: a column with the head, an optional campus label, two
 * input fields and two buttons. The check button validates both fields locally, asks the server
 * through account::runStep and, on success, pushes the password step; the skip button pushes the
 * same step with empty texts. Focus changes on the two fields reach this controller's event
 * filter, which lifts the whole view while a field is edited and lowers it afterwards. The phone
 * number and code set on this controller beforehand are handed on unchanged to the next step.
 */
#include "account/ZTVerificationStudentController.h"

#include <QEvent>
#include <QVBoxLayout>

#include "account/AccountRequest.h"
#include "account/AccountUi.h"
#include "account/ZTInputTextField.h"
#include "account/ZTSetUpPasswordController.h"
#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiSignupService.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTSubTitleLabel.h"
#include "core/ui/ZTTitleLabel.h"
#include "platform/foundation/Config.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/screens/NavigationController.h"

namespace {

// The university the build serves, when the configuration names none.
const QString kDefaultSchoolName = QStringLiteral("示例大学");

// This step's head stands higher and tighter than the others, with the campus name below it.
constexpr int kHeadTopPt = look::kInsetPt;
constexpr int kHintGapPt = 8;
constexpr int kCampusGapPt = 26;
constexpr int kFieldsGapPt = 14;

// How far the form rises while the student number or the identity field is edited (the
// keyboard would cover them).
constexpr int kStudentNumberLiftPt = 20;
// A field that gains focus moves the view up by its lift, and the same field losing focus moves it
// down by the same amount, so each pair cancels out.
constexpr int kIdentityLiftPt = 70;
}  // namespace

ZTVerificationStudentController::ZTVerificationStudentController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTVerificationStudentController::viewDidLoad() {
    // The fields must exist before viewWillAppear runs, because it clears them without a null
    // check.
    creatUI();
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    // A background tap ends editing, which drops focus and so also lowers a lifted view.
    account::onBackgroundTap(view(), this, [this]() { gestureAction(); });
}

void ZTVerificationStudentController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // Both fields are emptied each time the screen appears, including on a return from step 4.
    studentNumberTextField_->clear();
    identityTextField_->clear();
}

void ZTVerificationStudentController::creatUI() {
    auto* title = new ZTTitleLabel(view());
    title->setText(QStringLiteral("认证您的学生身份"));
    setAccessibleTitle(title->text());  // its bar shows no title
    auto* subtitle = new ZTSubTitleLabel(view());
    subtitle->setText(QStringLiteral("认证你的学生身份，找到学姐学妹，一起谈笑风声"));

    campusLabel_ = new ZTTitleLabel(view());
    campusLabel_->setObjectName(QStringLiteral("campusLabel"));
    const QString school = platform::Config::shared().string(kSchoolNameKey);
    // An empty configuration value falls back to the default name.
    campusLabel_->setText(school.isEmpty() ? kDefaultSchoolName : school);
    // Hidden on every screen above 450 points; a hidden label keeps its place.
    QSizePolicy keep = campusLabel_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    campusLabel_->setSizePolicy(keep);
    // On a 480-point screen the label is hidden; on a 440-point one it shows. Either way the
    // column keeps the same spacing, because the hidden label keeps its place.
    campusLabel_->setVisible(!(Constant::screenHeight() > 450));

    studentNumberTextField_ = account::formField(QStringLiteral("填入学号"), view());
    studentNumberTextField_->setObjectName(QStringLiteral("studentNumberTextField"));
    account::useNumberPad(studentNumberTextField_);
    identityTextField_ = account::formField(QStringLiteral("填写身份证的后6位"), view());
    identityTextField_->setObjectName(QStringLiteral("identityTextField"));
    // With this controller as their event filter, the fields' focus events go through eventFilter
    // below.
    studentNumberTextField_->installEventFilter(this);
    identityTextField_->installEventFilter(this);

    nextButton_ = new ZTBlueButton(view());
    nextButton_->setTitle(QStringLiteral("认证"));
    nextButton_->setTitleColor(Qt::white);
    connect(nextButton_, &QAbstractButton::clicked, this, [this]() { nextBtn(); });

    auto* skip = new platform::Button(view());
    skip->setTitle(QStringLiteral("我不是学生,跳过"));
    skip->setTitleColor(Qt::white);
    // A plain button on a red ground with rounded corners.
    skip->setBackgroundImage(platform::Image::named(QStringLiteral("btn_red")).stretchable(10, 20));
    connect(skip, &QAbstractButton::clicked, this, [this]() { jumpAction(); });

    platform::Column column(view(), account::kSignUpForm);
    account::addStepHead(column, title, subtitle, QStringLiteral("identity"),
                         {kHeadTopPt, kHintGapPt, account::kStepGapPt});
    column.gap(kCampusGapPt)
        .centred(campusLabel_)
        .gap(kFieldsGapPt)
        .row(studentNumberTextField_)
        .gap(account::kStepGapPt)
        .row(identityTextField_)
        .gap(account::kButtonGapPt)
        .row(nextButton_)
        .gap(account::kStepGapPt)
        .row(skip)
        .end();
}

bool ZTVerificationStudentController::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends FocusOut to the old field before FocusIn to the new one. Going from the student
    // number to the identity field therefore moves the view +20 and then -70.
    if (event->type() == QEvent::FocusIn) textFieldDidBeginEditing(watched);
    if (event->type() == QEvent::FocusOut) textFieldDidEndEditing(watched);
    // The event is never swallowed, so the fields still get their focus events.
    return platform::ViewController::eventFilter(watched, event);
}

// The keyboard would cover the field being edited: the view stands higher meanwhile.
void ZTVerificationStudentController::textFieldDidBeginEditing(QObject* field) {
    if (field == studentNumberTextField_) moveView(-kStudentNumberLiftPt);
    if (field == identityTextField_) moveView(-kIdentityLiftPt);
}

void ZTVerificationStudentController::textFieldDidEndEditing(QObject* field) {
    if (field == studentNumberTextField_) moveView(kStudentNumberLiftPt);
    if (field == identityTextField_) moveView(kIdentityLiftPt);
}

void ZTVerificationStudentController::moveView(int dy) {
    QWidget* v = view();
    // The move is relative to the current position and happens at once, with no animation.
    v->move(v->x(), v->y() + dy);
}

void ZTVerificationStudentController::gestureAction() {
    account::endEditing(view());
}

void ZTVerificationStudentController::nextBtn() {
    // While a check is on its way, a second tap does nothing.
    if (account::onItsWay(this)) return;
    // Editing ends before the texts are read, which also lowers a lifted view.
    account::endEditing(view());
    const QString studentNo = studentNumberTextField_->text();
    const QString idCard = identityTextField_->text();
    // The student number is checked first; only the first failing field gets a toast.
    if (!ZTValidationService::validStudentNumber(studentNo)) {
        ZTHub::toast(QStringLiteral("请输入正确的学号"));
        return;
    }
    if (!ZTValidationService::validIdentity(idCard)) {
        ZTHub::toast(QStringLiteral("请输入身份证后6位"));
        return;
    }
    ZTHub::progress(this, QStringLiteral("认证中"));
    // The lambda copies both texts, so the next step gets the checked values even if the fields
    // change meanwhile.
    account::runStep(this,
                     ZTApiSignupService::apiValidIdentitySignalWithStudentNumber(studentNo, idCard),
                     [this, studentNo, idCard]() { pushPasswordStep(studentNo, idCard); });
}

void ZTVerificationStudentController::jumpAction() {
    // The check on its way leads to the same next step.
    if (account::onItsWay(this)) return;
    // A skip passes empty texts where the password step would get the student data.
    pushPasswordStep(QStringLiteral(""), QStringLiteral(""));
}

void ZTVerificationStudentController::pushPasswordStep(const QString& studentNo,
                                                       const QString& idCard) {
    auto* next = new ZTSetUpPasswordController();
    // phoneNum_ and code_ are whatever the previous step set through the setters, or empty if it
    // set none.
    next->setPhoneNum(phoneNum_);
    next->setCode(code_);
    next->setStudentNo(studentNo);
    next->setIdCard(idCard);
    push(next, true);
}
