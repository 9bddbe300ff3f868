#pragma once

#include "platform/foundation/Weak.h"

#include <QString>
#include <memory>

#include "platform/ui/screens/ViewController.h"

class ZTOtherRecordItem;
class ZTMenuItemView;
class ZTUserInfoStackView;
namespace platform {
class Label;
class TextField;
}  // namespace platform

// Told of a saved education record; both optional.
class ZTUserInfoAcademicFormControllerDelegate : public platform::Trackable {
public:
    virtual ~ZTUserInfoAcademicFormControllerDelegate() = default;
    // Added: the server's record, with its id.
    virtual void userInfoAddCademicWithRecordItem(
        const std::shared_ptr<ZTOtherRecordItem>& record) {
        Q_UNUSED(record);
    }
    // Changed: the form's own record, with the new values.
    virtual void userInfoModifyCademicWithRecordItem(
        const std::shared_ptr<ZTOtherRecordItem>& record) {
        Q_UNUSED(record);
    }
};

// The education record form: the school ("学校", 4 to 20 UTF-16 units) and the period ("在校时间",
// from the school period picker), saved with "OtherRecord": added ("添加学历", the stage chosen
// before) or changed ("修改学历", the presenter's own record, its stage kept).
class ZTUserInfoAcademicFormController : public platform::ViewController {
    Q_OBJECT
public:
    enum FormType : qint64 { Add = 0, Modify = 1 };

    explicit ZTUserInfoAcademicFormController(QObject* parent = nullptr);

    void setFormType(qint64 type) { formType_ = type; }
    qint64 formType() const { return formType_; }
    // The record being edited; an empty one is made on first use when none was given. In add
    // mode the form writes what is typed into it at once, so a form made again on the same
    // record shows it again.
    std::shared_ptr<ZTOtherRecordItem> recordItem();
    void setRecordItem(std::shared_ptr<ZTOtherRecordItem> record) {
        recordItem_ = std::move(record);
    }
    void setGraderName(const QString& name) { graderName_ = name; }
    QString graderName() const { return graderName_; }
    void setDelegate(ZTUserInfoAcademicFormControllerDelegate* delegate) { delegate_ = delegate; }
    // Add mode: the screen that shows the records (the profile), told of the added record in
    // place of the delegate (the stage screen) when that one is gone by then.
    void setRecordsDelegate(ZTUserInfoAcademicFormControllerDelegate* delegate) {
        recordsDelegate_ = delegate;
    }
    ZTUserInfoStackView* rootView() const { return rootView_; }

    // "保存".
    void submit();
    // The "在校时间" row: the period picker over the whole navigation view.
    void choosePeriod();

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void gesAction();
    void returnForward();
    void addRecord();
    void modifyRecord();
    QString schoolText() const;
    QString periodText() const;

    qint64 formType_ = Add;
    std::shared_ptr<ZTOtherRecordItem> recordItem_;
    QString graderName_;
    platform::Weak<ZTUserInfoAcademicFormControllerDelegate> delegate_;
    platform::Weak<ZTUserInfoAcademicFormControllerDelegate> recordsDelegate_;
    ZTUserInfoStackView* rootView_ = nullptr;
    // The school's field and the period's row and value, once the rows have made them.
    platform::TextField* schoolField_ = nullptr;
    ZTMenuItemView* periodRow_ = nullptr;
    platform::Label* periodLabel_ = nullptr;
    // The record is on its way or the service took it: "保存" sends nothing more (another
    // screen's toast may replace the progress display, the success message lets touches
    // through). A failure clears it.
    bool submitted_ = false;
};
