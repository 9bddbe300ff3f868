/*
 * Builds the profile screen. On load it fetches the person's profile, stores it in the cache and
 * fills a stacked column with sections: basic rows (avatar, nickname, QR code), personal rows
 * (gender, hometown, location, age and sign, signature, labels), then an academic header followed
 * by one row per record. Most taps open an editor, a sheet or a picker only while the network flag
 * is set; otherwise the error screen is pushed. Editors report back through delegate callbacks
 * that rewrite a row's value label and userInfo_. Gender, region and avatar saves are sent from
 * here, each guarded by a flag or set so a repeated tap sends nothing while one is pending.
 */
#include "me/ZTUserInfoController.h"

#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/api/ZTSave.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTGender.h"
#include "core/model/ZTOtherRecordItem.h"
#include "core/model/ZTUserInfo.h"
#include "core/ui/Look.h"
#include "core/ui/UIImageCommon.h"
#include "core/ui/UILabelStyle.h"
#include "core/ui/ZTErrorViewController.h"
#include "core/ui/ZTHub.h"
#include "me/MeUi.h"
#include "me/ZTAddAcademicSectionItem.h"
#include "me/ZTGenderActionSheet.h"
#include "me/ZTLabelMenuItem.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTMenuSectionView.h"
#include "me/ZTRegionsPicker.h"
#include "me/ZTUserInfoAcademicController.h"
#include "me/ZTUserInfoLabelController.h"
#include "me/ZTUserInfoQRCodeController.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"

namespace {
// Row heights in points for the avatar row and each academic record row; the other text rows use
// look::kRowHeightPt.
constexpr int kAvatarRowHeightPt = 60;
constexpr int kRecordRowHeightPt = 60;
constexpr int kSignatureWidthPt = 200;
// The region values leave the room of their row's title at the left: "故乡" and "所在地".
constexpr int kHometownTitleRoomPt = 80;
constexpr int kLocationTitleRoomPt = 90;

// The signature row is as tall as its text, line breaks and all, for every signature the editor
// can save. A longer one from the service is measured by the part the editor would keep, and
// ends in "…" there instead of pushing every row below off the screen.
float signatureRowHeight(const ZTUserInfo& info) {
    // A signature within the editor's limit is measured as it stands.
    if (info.signature.size() <= ZTValidationService::kMaxSignatureLength)
        return info.signatureHeight();
    // signatureHeight is asked of a fresh ZTUserInfo holding only the kept prefix, so the caller's
    // info keeps its full signature. For example, a signature one character over the limit is
    // measured on its first kMaxSignatureLength characters.
    ZTUserInfo kept;
    kept.signature = info.signature.left(ZTValidationService::kMaxSignatureLength);
    return kept.signatureHeight();
}

// A right-hand label in the profile's style.
platform::Label* infoLabel(const QString& text) {
    auto* label = new platform::Label(text);
    UILabelStyle::userInfoStyle(label);
    return label;
}

// A right-aligned label of as many lines as the row holds, at most `width` wide (the two region
// rows).
platform::Label* wideLabel(const QString& text, int width) {
    platform::Label* label = infoLabel(text);
    label->setNumberOfLines(0);
    label->setAlignment(Qt::AlignRight);
    label->setMaximumWidth(width);
    return label;
}

// The parts the profile has, joined by ","; a missing part leaves no empty place behind.
QString joinedParts(const QStringList& parts) {
    // Empty parts are skipped before joining. For example, {"广东", "", "深圳"} gives "广东,深圳", and
    // three empty parts give an empty string rather than ",,".
    QStringList present;
    for (const QString& part : parts)
        if (!part.isEmpty()) present << part;
    return present.join(QLatin1Char(','));
}

// "province,city,area".
QString regionText(const QString& province, const QString& city, const QString& area) {
    return joinedParts({province, city, area});
}

// "<age>岁,<constellation>".
QString ageText(const QString& age, const QString& constellation) {
    // The age part is never empty because "岁" is always appended, so only a missing sign is
    // dropped. Age "0" with no sign gives "0岁".
    return joinedParts({QStringLiteral("%1岁").arg(age), constellation});
}

QString recordText(const ZTOtherRecordItem& record) {
    // For example, start "2010", end "2014" and grade "本科" give "2010-2014,本科". No part is dropped
    // here, so empty fields leave their separators behind.
    return QStringLiteral("%1-%2,%3").arg(record.startTime, record.endTime, record.gradeName);
}
}  // namespace

ZTUserInfoController::ZTUserInfoController(QObject* parent) : platform::ViewController(parent) {}

void ZTUserInfoController::viewDidLoad() {
    setTitle(QStringLiteral("我的"));
    navigationItem()->setTitle(QStringLiteral("我的"));
    // Its bar reads as the Me tab does: a screen reader tells the two apart.
    setAccessibleTitle(QStringLiteral("个人资料"));
    look::setBackgroundColor(view(), Constant::darkGrayColor());
    // All rows are appended to this stack in the order they are added, so the order of the setup
    // calls is the order on screen.
    rootView_ = new ZTUserInfoStackView(view());
    rootView_->setObjectName(QStringLiteral("rootView"));
    platform::Column(view()).fill(rootView_);

    // The profile is fetched every time the view loads. Each outcome calls show once: success with
    // the service's profile, failure with an empty one.
    ZTHub::progress(this, QStringLiteral("正在获取个人资料..."));
    ZTApiUserInfoService::apiFetchPerson()
        .flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this,
            [this](const std::shared_ptr<ZTUserInfo>& info) {
                // Written on the cache's own thread: nobody waits for the row.
                ZTSQLitManager::sharemanager().storeLater(*info, QStringLiteral("T_UserInfo"), 0,
                                                          QStringLiteral("userInfo"));
                // Marks userInfo_ as coming from the service. openLabels relies on this to open
                // the label editor without first fetching the labels.
                loaded_ = true;
                show(info);
            },
            [this](const platform::Error&) {
                // No message: the empty profile shows.
                ZTHub::dismiss(this);
                // loaded_ stays false here, so the first label tap while online fetches the saved
                // labels before the editor opens.
                show(std::make_shared<ZTUserInfo>());
            });
}

void ZTUserInfoController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // Runs on every appearance, so the tab bar stays hidden after returning from a pushed or
    // presented screen.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, false);
}

void ZTUserInfoController::show(const std::shared_ptr<ZTUserInfo>& info) {
    // userInfo_ must be set before any setup runs, because every row reads its value from it.
    userInfo_ = info;
    setupBaseInfoItems();
    setupPersonInfoItems();
    setupCollegeInfoItems();
    // A profile without records gets only the academic header. Records are appended after it, in
    // list order.
    if (userInfo_->otherRecordItems) {
        for (const auto& record : *userInfo_->otherRecordItems)
            addDegressReacordItemWithRecordItem(record);
    }
}

void ZTUserInfoController::setupBaseInfoItems() {
    // The URL is copied so the row's factory does not read userInfo_ when it runs later.
    const QString avatarUrl = userInfo_->avatarUrl;
    rootView_->addStackView(
        ZTMenuSectionView::menuSectionWithTitle(QStringLiteral("基本信息"), me::kSectionHeightPt));
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
                                QStringLiteral("头像"), kAvatarRowHeightPt,
                                [this, avatarUrl] {
                                    // avatar_ is kept so that updateAvatar can put the uploaded
                                    // picture into this row. A corner radius of half the side
                                    // makes the image round.
                                    auto* avatar = avatar_ = new platform::ImageView();
                                    const int side = int(Constant::avatarImageViewHeight());
                                    avatar->resize(side, side);
                                    avatar->setCornerRadius(side / 2.0);
                                    avatar->setContentMode(
                                        platform::ImageView::ContentMode::AspectFill);
                                    platform::setImageWithURL(avatar, QUrl(avatarUrl),
                                                              Constant::avatorPlaceholderImage());
                                    return avatar;
                                },
                                [this](ZTBaseMenuItem*) { openPicturePicker(); })
                                ->mark(QStringLiteral("AVATOR_ITEM")));
    const QString nickname = userInfo_->nickname;
    addTextRow(
        nickname_, QStringLiteral("NICKNAME_ITEM"), QStringLiteral("昵称"), look::kRowHeightPt,
        [nickname] { return infoLabel(nickname); }, [this] { openNickname(); });
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
        QStringLiteral("我的二维码"), look::kRowHeightPt,
        [] { return new platform::ImageView(platform::Image::named(QStringLiteral("zcode"))); },
        [this](ZTBaseMenuItem*) { openQRCode(); }));
}

void ZTUserInfoController::setupPersonInfoItems() {
    const ZTUserInfo& info = *userInfo_;
    // The region values are capped at the screen width minus their title's room. On a 375-point
    // screen, hometown gets 295 points and location 285.
    const int width = int(Constant::screenWidth());
    rootView_->addStackView(
        ZTMenuSectionView::menuSectionWithTitle(QStringLiteral("个人信息"), me::kSectionHeightPt));
    // The text for the profile's gender code. updateGender later writes the text for the newly
    // saved code into the same row.
    const QString gender = ZTGender::genderStr(info.gender);
    addTextRow(
        gender_, QStringLiteral("GENDER_ITEM"), QStringLiteral("性别"), look::kRowHeightPt,
        [gender] { return infoLabel(gender); }, [this] { alertGenderActionSheet(); });
    const QString hometown =
        regionText(info.hometownProvinceName, info.hometownCityName, info.hometownAreaName);
    addTextRow(
        hometown_, QStringLiteral("HOMETOWN_ITEM"), QStringLiteral("故乡"), look::kRowHeightPt,
        [hometown, width] { return wideLabel(hometown, width - kHometownTitleRoomPt); },
        [this] { openHometown(); });
    const QString location =
        regionText(info.locationProvinceName, info.locationCityName, info.locationAreaName);
    addTextRow(
        location_, QStringLiteral("ADDRESS_ITEM"), QStringLiteral("所在地"), look::kRowHeightPt,
        [location, width] { return wideLabel(location, width - kLocationTitleRoomPt); },
        [this] { openLocation(); });
    // For example, age 25 with "天蝎座" reads "25岁,天蝎座", the same form the birthday callback writes.
    const QString age = ageText(QString::number(info.age), info.constellation);
    addTextRow(
        birthday_, QStringLiteral("BIRTHDAY_ITEM"), QStringLiteral("年龄与星座"),
        look::kRowHeightPt, [age] { return infoLabel(age); }, [this] { openBirthday(); });
    const QString signature = info.signature;
    // The height comes from signatureRowHeight, so an over-long signature from the service cannot
    // make the row taller than the editor's limit allows.
    addTextRow(
        signature_, QStringLiteral("SIGN_ITEM"), QStringLiteral("个性签名"),
        signatureRowHeight(info),
        [signature] {
            platform::Label* label = infoLabel(signature);
            label->setNumberOfLines(0);
            // The row is as tall as the text at this width.
            label->setMaximumWidth(kSignatureWidthPt);
            return label;
        },
        [this] { openSign(); });
    // The row starts from the profile's labels, or from an empty list when there are none. With
    // this controller as its delegate, height changes come back through
    // labelMenuItemContentChange.
    labels_ = new ZTLabelMenuItem(info.lableItems.value_or(platform::ModelList<ZTLableItem>()));
    labels_->setDelegate(this);
    labels_->mark(QStringLiteral("LABEL_ITEM"));
    labels_->registerClickBlock([this](ZTBaseMenuItem*) { openLabels(); });
    rootView_->addStackView(labels_);
}

void ZTUserInfoController::setupCollegeInfoItems() {
    auto* header = new ZTAddAcademicSectionItem();
    // The add button opens the academic chooser. This controller is both its delegate and its
    // records delegate, so new records come back through the record callbacks below.
    connect(header->addAcademicButton(), &QAbstractButton::clicked, this, [this] {
        openEditor([this] {
            auto* chooser = new ZTUserInfoAcademicController();
            chooser->setDelegate(this);
            chooser->setRecordsDelegate(this);
            return chooser;
        });
    });
    rootView_->addStackView(header);
}

void ZTUserInfoController::addDegressReacordItemWithRecordItem(
    const std::shared_ptr<ZTOtherRecordItem>& record) {
    // Record rows have no value factory; the school name is the title and recordText is the
    // subtitle.
    auto* row = ZTMenuItemView::menuItemViewWithTitle(
        record->schoolName, kRecordRowHeightPt, nullptr,
        [this, record](ZTBaseMenuItem*) { openRecordForm(record); });
    row->setSubLabelText(recordText(*record));
    row->mark(record->iD);
    // Rows are kept by record id so userInfoModifyCademicWithRecordItem can find them. A repeated
    // id replaces the earlier entry in the map, though both rows stay in the stack.
    recordRows_.insert(record->iD, row);
    rootView_->addStackView(row);
}

void ZTUserInfoController::addTextRow(TextRow& row, const QString& mark, const QString& title,
                                      double height, std::function<platform::Label*()> makeValue,
                                      std::function<void()> tapped) {
    // The factory captures the address of row.value, so whatever label it makes is written back
    // into the TextRow. Every caller passes a member of this controller, which lives as long as
    // the rows do.
    row.row = ZTMenuItemView::menuItemViewWithTitle(
        title, height,
        [value = &row.value, makeValue = std::move(makeValue)] { return *value = makeValue(); },
        [tapped = std::move(tapped)](ZTBaseMenuItem*) { tapped(); });
    row.row->mark(mark);
    rootView_->addStackView(row.row);
}

// The editor's save replaces the whole list on the service: it must start from the saved one.
void ZTUserInfoController::openLabels() {
    // Building the editor is deferred into a closure so it can run either now or after the label
    // fetch succeeds.
    const auto open = [this] {
        openEditor([this] {
            auto* editor = new ZTUserInfoLabelController(
                userInfo_->lableItems.value_or(platform::ModelList<ZTLableItem>()));
            editor->setDelegate(this);
            return editor;
        });
    };
    // The editor opens directly when the profile came from the service, when a label list is
    // already known, or when offline. In the offline case openEditor shows the error screen
    // instead.
    if (loaded_ || userInfo_->lableItems || !ZTSQLiteTool::shareTool().netFlag()) {
        open();
        return;
    }
    // A second tap while the fetch is pending does nothing. The flag is cleared on both success
    // and failure.
    if (readingLabels_) return;
    readingLabels_ = true;
    ZTHub::progress(this, QStringLiteral("正在获取个人资料..."));
    ZTApiUserInfoService::apiFetchPersonalLabel()
        .flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this,
            [this, open](const std::shared_ptr<ZTLabelResponse>& saved) {
                readingLabels_ = false;
                // Storing the saved list means later taps open the editor directly, and the editor
                // starts from the list the service holds.
                userInfo_->lableItems = saved->items;
                open();
            },
            [this](const platform::Error& error) {
                readingLabels_ = false;
                ZTHub::toast(error.localizedDescription());
            });
}

void ZTUserInfoController::testNet() {
    push(new ZTErrorViewController(), true);
}

// make runs only when the network flag is set, so no editor is built while offline. Otherwise the
// editor is wrapped in its own navigation controller and presented.
void ZTUserInfoController::openEditor(const std::function<platform::ViewController*()>& make) {
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        testNet();
        return;
    }
    navigationController()->presentViewController(new platform::NavigationController(make()), true);
}

void ZTUserInfoController::openNickname() {
    openEditor([this] {
        auto* editor = new ZTUserInfoNicknameController();
        editor->setDelegate(this);
        return editor;
    });
}

void ZTUserInfoController::openQRCode() {
    openEditor([] { return new ZTUserInfoQRCodeController(); });
}

void ZTUserInfoController::openBirthday() {
    openEditor([this] {
        auto* editor = new ZTUserInfoBirthdayController();
        editor->setDelegate(this);
        return editor;
    });
}

void ZTUserInfoController::openSign() {
    openEditor([this] {
        auto* editor = new ZTUserInfoSignController(userInfo_->signature);
        editor->setDelegate(this);
        return editor;
    });
}

void ZTUserInfoController::setRowText(const TextRow& row, const QString& text) {
    // Nothing happens until the row's factory has made its value label.
    if (!row.value) return;
    row.value->setText(text);
    // The row fits the value to the new text.
    row.row->layoutSubviews();
}

void ZTUserInfoController::userInfoNicknameCompelete(const QString& nickname) {
    setRowText(nickname_, nickname);
}

void ZTUserInfoController::userInfoBirthdayDidSelectedWithConstellation(
    const QString& constellation, const QString& age) {
    // The birthday editor passes the sign first and then the age. ageText takes them the other way
    // round, giving "<age>岁,<sign>".
    setRowText(birthday_, ageText(age, constellation));
}

void ZTUserInfoController::userInfoSignControllerUpdateWithSignature(const QString& signature) {
    // The signature is stored first, so signatureRowHeight measures the new text and the next
    // openSign starts from it.
    userInfo_->signature = signature;
    ZTMenuItemView* row = signature_.row;
    if (!row) return;
    if (signature_.value) signature_.value->setText(signature);
    // The new height is set before updateLayoutFrom so the rows below move by the changed amount.
    // The row then lays out its value.
    row->setHeight(signatureRowHeight(*userInfo_));
    platform::log(QStringLiteral("～～～～～～～～～%1").arg(row->height(), 0, 'f', 6));
    rootView_->updateLayoutFrom(row);
    row->layoutSubviews();
}

// Gender: the sheet opens at the shared account's code; each "确定" sends the sheet's choice.
void ZTUserInfoController::alertGenderActionSheet() {
    // The sheet opens only while online; the save itself is sent on "确定".
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        testNet();
        return;
    }
    const auto account = Constant::globalAccount();
    // Without a shared account, or with no gender code on it, the sheet starts at code 0.
    auto* sheet = new ZTGenderActionSheet(account ? account->gender.value_or(0) : 0);
    sheet->setIsClickBlankDismiss(true);
    sheet->showOver(navigationController());
    sheet->onConfirm(this, [this, sheet] { updateGender(sheet); });
    sheet->pop();
}

void ZTUserInfoController::updateGender(ZTGenderActionSheet* sheet) {
    // A confirm while a gender save is pending is ignored. Success or failure clears the flag.
    if (genderSubmitted_) return;
    // The code is read once so that the request, the account and the row all use the same value
    // even if the sheet changes meanwhile.
    const quint64 code = sheet->genderType();
    genderSubmitted_ = true;
    ZTHub::progress(this, QStringLiteral("更新中..."));
    // The reply is the profile's, also when a tap outside has closed the sheet meanwhile: the flag
    // waits for it, and the row and the account take what the service took.
    const auto save =
        ZTSave<ZTBaseResponseModel>::send(ZTApiUserInfoService::apiUpdateGenderWithGenderType(code),
                                          this, QStringLiteral("更新成功"))
            .forStudent([code](const auto&) {
                // The shared account takes the saved code, so later sheets open at it.
                if (const auto account = Constant::globalAccount()) account->gender = qint64(code);
            })
            .forScreen([this, code](const auto&) {
                genderSubmitted_ = false;
                setRowText(gender_, ZTGender::genderStr(code));
            })
            .onFailure([this](const platform::Error& error) {
                genderSubmitted_ = false;
                ZTHub::toast(error.localizedDescription());
            });
    // The sheet goes when the message closes, after the row has changed.
    save.reply().subscribe(sheet, [sheet](const std::shared_ptr<ZTBaseResponseModel>&) {
        platform::after(1000, sheet, [sheet] { sheet->dismiss(); });
    });
}

void ZTUserInfoController::openHometown() {
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        testNet();
        return;
    }
    // The picker's selection goes to hometownSelect, which saves without checking the network
    // again.
    alertRegionActionSheetWithHandler(
        [this](const std::shared_ptr<ZTProvince>& province, const std::shared_ptr<ZTCity>& city,
               const std::shared_ptr<ZTArea>& area) { hometownSelect(province, city, area); });
}

void ZTUserInfoController::openLocation() {
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        testNet();
        return;
    }
    // The selection goes to addressSelect, which checks the network flag again when the picker
    // closes.
    alertRegionActionSheetWithHandler(
        [this](const std::shared_ptr<ZTProvince>& province, const std::shared_ptr<ZTCity>& city,
               const std::shared_ptr<ZTArea>& area) { addressSelect(province, city, area); });
}

// The tree of the region file when it can be read, else the service's (which writes the file).
void ZTUserInfoController::alertRegionActionSheetWithHandler(RegionHandler handler) {
    ZTHub::progress(this, QStringLiteral("加载中...."));
    // The local region file is read first and delivered on the main thread before deciding whether
    // to fetch from the service.
    ZTApiUserInfoService::apiFetchRegionFromLocal()
        .deliverOn(platform::Scheduler::Main)
        .flattenMap([](const std::shared_ptr<ZTBaseResponseModel>& local) {
            auto tree = std::dynamic_pointer_cast<ZTRegions>(local);
            // A local result that is not a ZTRegions, or whose status is not 0, falls back to the
            // service's fetch.
            if (tree && tree->status == 0)
                return platform::Signal<std::shared_ptr<ZTRegions>>::value(tree);
            return ZTApiUserInfoService::apiFetchRegion();
        })
        .flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this,
            [this, handler](const std::shared_ptr<ZTRegions>& tree) {
                auto* picker = new ZTRegionsPicker(tree);
                picker->setAccessibleName(QStringLiteral("选择地区"));  // a sheet, read by it
                picker->setTapBlankDimiss(true);
                picker->showOver(navigationController());
                picker->pop();
                // The handler runs when the picker closes with its province, city and area.
                // saveArea returns early if any of them is null.
                picker->registerViewWillDissmissWithBlock(handler);
            },
            [](const platform::Error& error) {
                platform::log(error.debugString());
                ZTHub::toast(error.localizedDescription());
            });
}

void ZTUserInfoController::hometownSelect(const std::shared_ptr<ZTProvince>& province,
                                          const std::shared_ptr<ZTCity>& city,
                                          const std::shared_ptr<ZTArea>& area) {
    // The hometown is saved through apiUpdateHometown, and the result is written into the hometown
    // row.
    saveArea(hometown_, ZTApiUserInfoService::apiUpdateHometown, province, city, area);
}

// The location is saved only while the network is on; otherwise nothing happens at all.
void ZTUserInfoController::addressSelect(const std::shared_ptr<ZTProvince>& province,
                                         const std::shared_ptr<ZTCity>& city,
                                         const std::shared_ptr<ZTArea>& area) {
    if (!ZTSQLiteTool::shareTool().netFlag()) return;
    saveArea(location_, ZTApiUserInfoService::apiUpdateLocation, province, city, area);
}

void ZTUserInfoController::saveArea(
    const TextRow& row,
    ZTApiUserInfoService::Reply<ZTBaseResponseModel> (*update)(const QString& areaID),
    const std::shared_ptr<ZTProvince>& province, const std::shared_ptr<ZTCity>& city,
    const std::shared_ptr<ZTArea>& area) {
    // A city without areas gives no area: there is nothing to save.
    if (!province || !city || !area) return;
    // The guard is keyed by row address, so a hometown save and a location save can run together,
    // but a second save for the same row is dropped.
    if (areasSaving_.contains(&row)) return;
    areasSaving_.insert(&row);
    // The text is built before the request so that the success handler writes exactly the names of
    // the area that was sent.
    const QString text = regionText(province->name, city->name, area->name);
    ZTHub::progress(this, QStringLiteral("保存中..."));
    update(area->iD)
        .flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this,
            [this, target = &row, text](const std::shared_ptr<ZTBaseResponseModel>&) {
                // The guard for this row is lifted only when the success message's callback runs,
                // so repeated selections during the message send nothing. The row text is set
                // right away.
                ZTHub::success(
                    QStringLiteral("保存成功"), 1, [this, target] { areasSaving_.remove(target); },
                    this);
                setRowText(*target, text);
            },
            [this, target = &row](const platform::Error& error) {
                // On failure the guard is lifted at once, so the student can pick again.
                areasSaving_.remove(target);
                ZTHub::toast(error.localizedDescription());
            });
}

// The record's own object goes to the form, which writes the new values into it on "保存".
void ZTUserInfoController::openRecordForm(const std::shared_ptr<ZTOtherRecordItem>& record) {
    openEditor([this, record] {
        auto* form = new ZTUserInfoAcademicFormController();
        // In Modify mode the form edits the shared record object.
        // userInfoModifyCademicWithRecordItem then refreshes the row from it.
        form->setFormType(ZTUserInfoAcademicFormController::Modify);
        form->setRecordItem(record);
        form->setDelegate(this);
        return form;
    });
}

void ZTUserInfoController::userInfoAcademicWithRecordItem(
    const std::shared_ptr<ZTOtherRecordItem>& record) {
    // The presented editor is closed before the record is added, then it is handled as a new
    // record.
    navigationController()->dismissViewController(true);
    userInfoAddCademicWithRecordItem(record);
}

void ZTUserInfoController::userInfoAddCademicWithRecordItem(
    const std::shared_ptr<ZTOtherRecordItem>& record) {
    // value_or returns a copy, so the appended list must be assigned back to keep the record in
    // userInfo_.
    auto records = userInfo_->otherRecordItems.value_or(platform::ModelList<ZTOtherRecordItem>());
    records.append(record);
    userInfo_->otherRecordItems = records;
    addDegressReacordItemWithRecordItem(record);
}

void ZTUserInfoController::userInfoModifyCademicWithRecordItem(
    const std::shared_ptr<ZTOtherRecordItem>& record) {
    // An id with no row, for example a record never shown, changes nothing.
    ZTMenuItemView* row = recordRows_.value(record->iD);
    if (!row) return;
    row->setMenuItemTitle(record->schoolName);
    row->setSubLabelText(recordText(*record));
}

void ZTUserInfoController::labelMenuItemContentChange(double height) {
    Q_UNUSED(height);  // the stack reads the row's own height
    // The height argument is not used; restacking from the labels row moves the rows below it.
    rootView_->updateLayoutFrom(labels_);
}

void ZTUserInfoController::userInfoLabelUpdateSuccess(
    const platform::ModelList<ZTLableItem>& items) {
    // The stored list is the one the next label editor starts from. The row is rebound only if it
    // was built.
    userInfo_->lableItems = items;
    if (labels_) labels_->bindModel(items);
}

// ---- the avatar ----------------------------------------------------------------------------

void ZTUserInfoController::openPicturePicker() {
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        testNet();
        return;
    }
    // An action sheet with cancel, camera and photo library actions, shown over this screen.
    auto* sheet = platform::AlertController::alertControllerWithTitle(
        QString(), QString(), platform::AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("取消"), platform::AlertAction::Style::Cancel);
    sheet->addAction(QStringLiteral("拍照"), platform::AlertAction::Style::Default, this,
                     [this] { openPicker(platform::ImagePickerController::SourceType::Camera); });
    sheet->addAction(
        QStringLiteral("从手机相册选择"), platform::AlertAction::Style::Default, this,
        [this] { openPicker(platform::ImagePickerController::SourceType::PhotoLibrary); });
    presentViewController(sheet, true);
}

platform::ImagePickerController* ZTUserInfoController::makePicker() {
    auto* picker = new platform::ImagePickerController();
    picker->setBarBackgroundImage(UIImageCommon::imageWithColor(Constant::themeColor()));
    picker->setBarStyle(platform::ImagePickerController::BarStyle::BlackTranslucent);
    return picker;
}

// The camera path does not look at the network: the photo is only uploaded after the crop.
// The library's is looked at once the picker is set up.
void ZTUserInfoController::openPicker(platform::ImagePickerController::SourceType source) {
    using Picker = platform::ImagePickerController;
    const bool camera = source == Picker::SourceType::Camera;
    // The picker is held by a unique_ptr, so it is deleted on each early return and released only
    // when it is presented.
    std::unique_ptr<Picker> picker(makePicker());
    // An unavailable source gives a toast that names the camera or the photo library, and nothing
    // is presented.
    if (!Picker::isSourceTypeAvailable(source)) {
        ZTHub::toast(camera ? QStringLiteral("不能使用拍照设备") : QStringLiteral("不能使用相册"));
        return;
    }
    picker->setSourceType(source);
    picker->setDelegate(this);
    if (!camera && !ZTSQLiteTool::shareTool().netFlag()) {
        testNet();
        return;
    }
    navigationController()->presentViewController(picker.release(), true);
}

void ZTUserInfoController::imagePickerDidFinishPicking(platform::ImagePickerController* picker,
                                                       const QVariantMap& info) {
    // Only the original image is read from the picker's info map.
    const platform::Image photo(
        info.value(platform::ImagePickerController::kOriginalImageKey).value<QPixmap>());
    picker->dismissViewController(true);
    // The crop screen is owned here until it is pushed. If the network flag is off it is deleted
    // and the error screen is pushed instead.
    auto crop = std::make_unique<platform::ImageCropController>(photo);
    crop->setDelegate(this);
    crop->setMoveAndScaleHint(QString());
    crop->setChooseButtonTitle(QStringLiteral("确定"));
    crop->setCancelButtonTitle(QStringLiteral("取消"));
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        testNet();
        return;
    }
    push(crop.release(), true);
}

void ZTUserInfoController::imageCropDidCancel(platform::ImageCropController*) {
    // Cancelling pops back to this screen, which removes the crop screen.
    navigationController()->popToViewController(this, true);
}

void ZTUserInfoController::imageCropDidFinish(platform::ImageCropController* crop,
                                              const platform::Image& cropped, const QRectF&) {
    // A second finish while an upload is pending is ignored. Both reply branches clear the flag.
    if (avatarSubmitted_) return;
    avatarSubmitted_ = true;
    // The student waits on the crop screen, which stays until the reply.
    ZTHub::progress(crop, QStringLiteral("更新头像中"));
    // The crop is passed as the waiting object, so the failure branch can close the progress shown
    // on it.
    updateAvatar(UIImageCommon::imageScaleEqualOrLessScreenWidth(cropped), crop);
}

// The same picture goes up, into the row and into the shared account (the Me tab shows it).
void ZTUserInfoController::updateAvatar(const platform::Image& avatar, const QObject* waiting) {
    // The request, the account and the row all use the same scaled image, taken from one avatar
    // value.
    ZTSave<ZTBaseResponseModel>::send(ZTApiUserInfoService::apiUpdateAvatar(avatar.toImage()), this,
                                      QStringLiteral("更新成功"), waiting)
        .forStudent([picture = avatar.toImage()](const auto&) {
            if (const auto account = Constant::globalAccount()) account->avatarImage = picture;
        })
        .forScreen([this, avatar](const auto&) {
            if (avatar_) avatar_->setImage(avatar);
            avatarSubmitted_ = false;
            // On success the row shows the new picture, the flag clears, and the navigation stack
            // returns to this screen.
            navigationController()->popToViewController(this, true);
        })
        .onFailure([this, waiting](const platform::Error& error) {
            avatarSubmitted_ = false;
            // On failure the progress on the crop is closed before the crop screen is popped, and
            // the error is shown as a toast.
            ZTHub::dismiss(waiting);
            navigationController()->popToViewController(this, true);
            ZTHub::toast(error.localizedDescription());
        });
}
