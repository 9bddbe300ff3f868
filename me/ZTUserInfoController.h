#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

#include "core/model/ZTBaseResponseModel.h"
#include "me/ZTLabelMenuItem.h"
#include "me/ZTUserInfoAcademicController.h"
#include "me/ZTUserInfoBirthdayController.h"
#include "me/ZTUserInfoLabelController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "me/ZTUserInfoSignController.h"
#include "platform/reactive/Signal.h"
#include "platform/ui/pickers/ImageCropController.h"
#include "platform/ui/pickers/ImagePickerController.h"
#include "platform/ui/screens/ViewController.h"

class ZTArea;
class ZTCity;
class ZTGenderActionSheet;
class ZTMenuItemView;
class ZTOtherRecordItem;
class ZTProvince;
class ZTUserInfo;
class ZTUserInfoStackView;
namespace platform {
class ImageView;
class Label;
}  // namespace platform

// The student's profile "我的": basic information (avatar, nickname, QR code), personal
// information (gender, hometown, location, age and sign, signature) and the education records,
// as rows of a menu stack, loaded from "Personal" every time the screen is opened. A failed load
// shows the rows of an empty profile. The rows that change in place are kept as members.
// The avatar row replaces the avatar: a photo from the camera or the Pictures folder, cropped
// square and uploaded; the row and the shared account show it once the upload succeeded.
class ZTUserInfoController : public platform::ViewController,
                             public ZTUserInfoNicknameControllerDelegate,
                             public ZTUserInfoBirthdayControllerDelegate,
                             public ZTUserInfoSignControllerDelegate,
                             public ZTUserInfoAcademicControllerDelegate,
                             public ZTUserInfoAcademicFormControllerDelegate,
                             public ZTLabelMenuItemDelegate,
                             public ZTUserInfoLabelControllerDelegate,
                             public platform::ImagePickerControllerDelegate,
                             public platform::ImageCropControllerDelegate {
    Q_OBJECT
public:
    explicit ZTUserInfoController(QObject* parent = nullptr);

    ZTUserInfoStackView* rootView() const { return rootView_; }
    std::shared_ptr<ZTUserInfo> userInfo() const { return userInfo_; }

    // Pushes the error page in place of an action that needs the network.
    void testNet();

    // What the editors report; each changes its row in place.
    void userInfoNicknameCompelete(const QString& nickname) override;
    void userInfoBirthdayDidSelectedWithConstellation(const QString& constellation,
                                                      const QString& age) override;
    void userInfoSignControllerUpdateWithSignature(const QString& signature) override;
    // A record added through the education screens: they close and a row is appended.
    void userInfoAcademicWithRecordItem(const std::shared_ptr<ZTOtherRecordItem>& record) override;
    // A record added after the education screens have gone: only the row is appended.
    void userInfoAddCademicWithRecordItem(
        const std::shared_ptr<ZTOtherRecordItem>& record) override;
    // Saved labels: kept and shown in the label row, which grows or shrinks with them.
    void userInfoLabelUpdateSuccess(const platform::ModelList<ZTLableItem>& items) override;
    // The label row's height changed: the rows from it down are stacked again.
    void labelMenuItemContentChange(double height) override;
    // A changed record: its row's texts change in place.
    void userInfoModifyCademicWithRecordItem(
        const std::shared_ptr<ZTOtherRecordItem>& record) override;

    // The avatar row's tap: the sheet "拍照" / "从手机相册选择" / "取消".
    void openPicturePicker();
    // The picked photo goes to the square crop screen.
    void imagePickerDidFinishPicking(platform::ImagePickerController* picker,
                                     const QVariantMap& info) override;
    // The square part is uploaded as the new avatar; a cancel only pops the crop screen.
    void imageCropDidFinish(platform::ImageCropController* controller,
                            const platform::Image& cropped, const QRectF& cropRect) override;
    void imageCropDidCancel(platform::ImageCropController* controller) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void show(const std::shared_ptr<ZTUserInfo>& info);
    void setupBaseInfoItems();
    void setupPersonInfoItems();
    void setupCollegeInfoItems();
    void addDegressReacordItemWithRecordItem(const std::shared_ptr<ZTOtherRecordItem>& record);
    // Presents the editor `make` builds in a navigation controller of its own, or pushes the
    // error page while the network is off (then nothing is built).
    void openEditor(const std::function<platform::ViewController*()>& make);
    void openNickname();
    // The labels editor with the saved labels: those of the profile, or, when the profile did not
    // load, those read first under a progress display (a failed read toasts, and nothing opens).
    void openLabels();
    void openQRCode();
    void openBirthday();
    void openSign();
    // The picker for a source, with the bar in the theme colour (not yet presented).
    static platform::ImagePickerController* makePicker();
    // Presents the picker for the source, or toasts that the device has none.
    void openPicker(platform::ImagePickerController::SourceType source);
    // `waiting`: the screen whose progress the reply closes.
    void updateAvatar(const platform::Image& avatar, const QObject* waiting);
    void openRecordForm(const std::shared_ptr<ZTOtherRecordItem>& record);
    using RegionHandler =
        std::function<void(const std::shared_ptr<ZTProvince>&, const std::shared_ptr<ZTCity>&,
                           const std::shared_ptr<ZTArea>&)>;
    void alertGenderActionSheet();
    void updateGender(ZTGenderActionSheet* sheet);
    void openHometown();
    void openLocation();
    void alertRegionActionSheetWithHandler(RegionHandler handler);
    void hometownSelect(const std::shared_ptr<ZTProvince>& province,
                        const std::shared_ptr<ZTCity>& city, const std::shared_ptr<ZTArea>& area);
    void addressSelect(const std::shared_ptr<ZTProvince>& province,
                       const std::shared_ptr<ZTCity>& city, const std::shared_ptr<ZTArea>& area);
    // The rows whose value is a text that changes in place: the row, and its value once the row
    // has made it. The marks stay on the rows for whoever reads the stack.
    struct TextRow {
        ZTMenuItemView* row = nullptr;
        platform::Label* value = nullptr;
    };
    void addTextRow(TextRow& row, const QString& mark, const QString& title, double height,
                    std::function<platform::Label*()> makeValue, std::function<void()> tapped);
    void saveArea(const TextRow& row,
                  platform::Signal<std::shared_ptr<ZTBaseResponseModel>> (*update)(const QString&),
                  const std::shared_ptr<ZTProvince>& province, const std::shared_ptr<ZTCity>& city,
                  const std::shared_ptr<ZTArea>& area);
    // The text of a row's value, the value re-sized to it.
    void setRowText(const TextRow& row, const QString& text);

    ZTUserInfoStackView* rootView_ = nullptr;
    platform::ImageView* avatar_ = nullptr;  // once the avatar row has made it
    TextRow nickname_, gender_, hometown_, location_, birthday_, signature_;
    ZTLabelMenuItem* labels_ = nullptr;
    QHash<QString, ZTMenuItemView*> recordRows_;  // the education records' rows, by record id
    std::shared_ptr<ZTUserInfo> userInfo_;
    // A gender choice, or the crop screen's photo, is on its way or the service took it: "确定"
    // sends nothing more (the flag of core/api/ZTSave.h). A failure clears either. The gender's
    // lasts until its reply, also across a sheet closed by a tap outside and a new one, and ends
    // with the success message; the photo's likewise across a crop screen left and a new one.
    bool genderSubmitted_ = false;
    // The profile came from the service; before, its labels are not known.
    bool loaded_ = false;
    // The saved labels are being read for the editor: the row's tap reads nothing more.
    bool readingLabels_ = false;
    bool avatarSubmitted_ = false;
    // The region rows whose region is on its way or was taken while the success message
    // shows: a choice confirmed meanwhile in a picker the row opened again sends nothing (the flag
    // of core/api/ZTSave.h). A failure or the end of the message clears the row.
    QSet<const TextRow*> areasSaving_;
};
