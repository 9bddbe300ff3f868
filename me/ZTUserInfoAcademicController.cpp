/*
 * The school-stage chooser for a new education record. viewDidLoad sets the title and a back
 * button, then builds one menu row per stage. A tap builds a new form in add mode that shares
 * draft_, with the stage name, this screen as delegate and the records delegate. When a form
 * reports an added record, it is passed on to this screen's delegate if that delegate still
 * exists.
 */
#include "me/ZTUserInfoAcademicController.h"

#include "core/Constant.h"
#include "core/model/ZTOtherRecordItem.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/NavigationController.h"

// draft_ is made once here, so every form opened from this screen edits the same record.
ZTUserInfoAcademicController::ZTUserInfoAcademicController(QObject* parent)
    : platform::ViewController(parent), draft_(std::make_shared<ZTOtherRecordItem>()) {}

void ZTUserInfoAcademicController::viewDidLoad() {
    setTitle(QStringLiteral("阶段选择"));
    navigationItem()->setTitle(QStringLiteral("阶段选择"));
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this,
        [this] { navigationController()->dismissViewController(true); }));
    look::setBackgroundColor(view(), Constant::grayBackgroundColor());
    setupViews();
}

void ZTUserInfoAcademicController::setupViews() {
    rootView_ = new ZTUserInfoStackView(view());
    platform::Column(view()).fill(rootView_);
    // Each stage is copied, so each row's closure holds its own string.
    for (const QString stage :
         {QStringLiteral("高中"), QStringLiteral("初中"), QStringLiteral("小学")}) {
        rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
            stage, look::kRowHeightPt, nullptr,
            [this, stage](ZTBaseMenuItem*) { openForm(stage); }));
    }
}

// A popped screen is deleted, so each stage gets a form of its own on the one shared record.
void ZTUserInfoAcademicController::openForm(const QString& stage) {
    auto* form = new ZTUserInfoAcademicFormController();
    form->setFormType(ZTUserInfoAcademicFormController::Add);
    form->setRecordItem(draft_);
    form->setGraderName(stage);
    form->setDelegate(this);
    // get() yields null once the records screen is gone; the form then keeps only the stage screen
    // as a target.
    form->setRecordsDelegate(recordsDelegate_.get());
    push(form, true);
}

void ZTUserInfoAcademicController::userInfoAddCademicWithRecordItem(
    const std::shared_ptr<ZTOtherRecordItem>& record) {
    // delegate_ is weak; if it is gone, the record is dropped here.
    if (delegate_) delegate_->userInfoAcademicWithRecordItem(record);
}
