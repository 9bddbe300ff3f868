#pragma once

#include "platform/foundation/Weak.h"

#include <memory>

#include "me/ZTUserInfoAcademicFormController.h"
#include "platform/ui/screens/ViewController.h"

class ZTOtherRecordItem;
class ZTUserInfoStackView;

// Told of an added education record while this screen is open.
class ZTUserInfoAcademicControllerDelegate : public platform::Trackable {
public:
    virtual ~ZTUserInfoAcademicControllerDelegate() = default;
    virtual void userInfoAcademicWithRecordItem(
        const std::shared_ptr<ZTOtherRecordItem>& record) = 0;
};

// "阶段选择": the school stage of a new record ("高中", "初中", "小学"); a stage opens the record
// form for it. The three stages share one record in the making, so going back and choosing
// another stage shows what was typed again; only the stage changes.
class ZTUserInfoAcademicController : public platform::ViewController,
                                     public ZTUserInfoAcademicFormControllerDelegate {
    Q_OBJECT
public:
    explicit ZTUserInfoAcademicController(QObject* parent = nullptr);

    void setDelegate(ZTUserInfoAcademicControllerDelegate* delegate) { delegate_ = delegate; }
    // The screen that shows the records, handed to each form: it takes a record whose reply comes
    // after this screen has gone.
    void setRecordsDelegate(ZTUserInfoAcademicFormControllerDelegate* delegate) {
        recordsDelegate_ = delegate;
    }
    ZTUserInfoStackView* rootView() const { return rootView_; }

    void userInfoAddCademicWithRecordItem(
        const std::shared_ptr<ZTOtherRecordItem>& record) override;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void openForm(const QString& stage);

    platform::Weak<ZTUserInfoAcademicControllerDelegate> delegate_;
    platform::Weak<ZTUserInfoAcademicFormControllerDelegate> recordsDelegate_;
    ZTUserInfoStackView* rootView_ = nullptr;
    std::shared_ptr<ZTOtherRecordItem> draft_;
};
