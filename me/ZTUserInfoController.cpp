#include "me/ZTUserInfoController.h"

#include <QVBoxLayout>

#include "core/Constant.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTGender.h"
#include "core/model/ZTOtherRecordItem.h"
#include "core/model/ZTUserInfo.h"
#include "core/ui/UILabelStyle.h"
#include "core/ui/ZTErrorViewController.h"
#include "core/ui/ZTHub.h"
#include "me/MeUi.h"
#include "me/ZTAddAcademicSectionItem.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTMenuSectionView.h"
#include "me/ZTUserInfoQRCodeController.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewAdditions.h"
#include "platform/ui/WebImage.h"

namespace {
constexpr double kSectionHeight = 35;
constexpr double kAvatarRowHeight = 60;
constexpr double kRowHeight = 44;
constexpr double kRecordRowHeight = 60;
constexpr int kSignatureWidth = 200;

// A right-hand label in the profile's style.
platform::Label* infoLabel(const QString& text) {
    auto* label = new platform::Label(text);
    UILabelStyle::userInfoStyle(label);
    return label;
}

// A right-aligned label of any number of lines and a fixed width (the two region rows).
platform::Label* wideLabel(const QString& text, int width) {
    platform::Label* label = infoLabel(text);
    label->setNumberOfLines(0);
    label->setAlignment(Qt::AlignRight);
    label->resize(width, label->heightForWidth(width));
    return label;
}

// "province,city,area"; a name the profile lacks shows as nothing.
QString regionText(const QString& province, const QString& city, const QString& area) {
    return QStringLiteral("%1,%2,%3").arg(province, city, area);
}

QString recordText(const ZTOtherRecordItem& record) {
    return QStringLiteral("%1-%2,%3").arg(record.startTime, record.endTime, record.gradeName);
}
}  // namespace

ZTUserInfoController::ZTUserInfoController(QObject* parent) : platform::ViewController(parent) {}

void ZTUserInfoController::viewDidLoad() {
    setTitle(QStringLiteral("我的"));
    navigationItem()->setTitle(QStringLiteral("我的"));
    platform::setBackgroundColor(view(), Constant::darkGrayColor());
    rootView_ = new ZTUserInfoStackView(view());
    rootView_->setObjectName(QStringLiteral("rootView"));
    auto* page = new QVBoxLayout(view());
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(rootView_);

    ZTHub::progress(QStringLiteral("正在获取个人资料..."));
    ZTApiUserInfoService::apiFetchPerson()
        .flattenMap([](const std::shared_ptr<ZTUserInfo>& info) {
            ZTHub::dismiss();
            return ZTResponseSignal::responseModelSignal(info);
        })
        .subscribe(
            this,
            [this](const std::shared_ptr<ZTUserInfo>& info) {
                ZTSQLitManager::sharemanager().saveDateWithObject(
                    *info, QStringLiteral("T_UserInfo"), 0, QStringLiteral("userInfo"));
                show(info);
            },
            [this](const platform::Error&) {
                // No message: the empty profile shows.
                ZTHub::dismiss();
                show(std::make_shared<ZTUserInfo>());
            });
}

void ZTUserInfoController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, false);
}

void ZTUserInfoController::show(const std::shared_ptr<ZTUserInfo>& info) {
    userInfo_ = info;
    setupBaseInfoItems();
    setupPersonInfoItems();
    setupCollegeInfoItems();
    if (userInfo_->otherRecordItems) {
        for (const auto& record : *userInfo_->otherRecordItems)
            addDegressReacordItemWithRecordItem(record);
    }
}

void ZTUserInfoController::setupBaseInfoItems() {
    const QString avatarUrl = userInfo_->avatarUrl;
    rootView_->addStackView(
        ZTMenuSectionView::menuSectionWithTitle(QStringLiteral("基本信息"), kSectionHeight));
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
                                QStringLiteral("头像"), kAvatarRowHeight,
                                [avatarUrl] {
                                    auto* avatar = new platform::ImageView();
                                    const int side = int(Constant::avatarImageViewHeight());
                                    avatar->resize(side, side);
                                    avatar->setCornerRadius(side / 2.0);
                                    avatar->setContentMode(
                                        platform::ImageView::ContentMode::AspectFill);
                                    platform::setImageWithURL(avatar, QUrl(avatarUrl),
                                                              Constant::avatorPlaceholderImage());
                                    return avatar;
                                },
                                nullptr)
                                ->mark(QStringLiteral("AVATOR_ITEM")));
    const QString nickname = userInfo_->nickname;
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
                                QStringLiteral("昵称"), kRowHeight,
                                [nickname] { return infoLabel(nickname); },
                                [this](ZTBaseMenuItem*) { openNickname(); })
                                ->mark(QStringLiteral("NICKNAME_ITEM")));
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
        QStringLiteral("我的二维码"), kRowHeight,
        [] { return new platform::ImageView(platform::Image::named(QStringLiteral("zcode"))); },
        [this](ZTBaseMenuItem*) { openQRCode(); }));
}

void ZTUserInfoController::setupPersonInfoItems() {
    const ZTUserInfo& info = *userInfo_;
    const int width = int(Constant::screenWidth());
    rootView_->addStackView(
        ZTMenuSectionView::menuSectionWithTitle(QStringLiteral("个人信息"), kSectionHeight));
    const QString gender = ZTGender::genderStr(info.gender);
    rootView_->addStackView(
        ZTMenuItemView::menuItemViewWithTitle(
            QStringLiteral("性别"), kRowHeight, [gender] { return infoLabel(gender); }, nullptr)
            ->mark(QStringLiteral("GENDER_ITEM")));
    const QString hometown =
        regionText(info.hometownProvinceName, info.hometownCityName, info.hometownAreaName);
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
                                QStringLiteral("故乡"), kRowHeight,
                                [hometown, width] { return wideLabel(hometown, width - 80); },
                                nullptr)
                                ->mark(QStringLiteral("HOMETOWN_ITEM")));
    const QString location =
        regionText(info.locationProvinceName, info.locationCityName, info.locationAreaName);
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
                                QStringLiteral("所在地"), kRowHeight,
                                [location, width] { return wideLabel(location, width - 90); },
                                nullptr)
                                ->mark(QStringLiteral("ADDRESS_ITEM")));
    const QString age = QStringLiteral("%1岁,%2").arg(info.age).arg(info.constellation);
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
                                QStringLiteral("年龄与星座"), kRowHeight,
                                [age] { return infoLabel(age); },
                                [this](ZTBaseMenuItem*) { openBirthday(); })
                                ->mark(QStringLiteral("BIRTHDAY_ITEM")));
    const QString signature = info.signature;
    rootView_->addStackView(ZTMenuItemView::menuItemViewWithTitle(
                                QStringLiteral("个性签名"), info.signatureHeight(),
                                [signature] {
                                    platform::Label* label = infoLabel(signature);
                                    label->setNumberOfLines(0);
                                    label->resize(kSignatureWidth,
                                                  label->heightForWidth(kSignatureWidth));
                                    return label;
                                },
                                [this](ZTBaseMenuItem*) { openSign(); })
                                ->mark(QStringLiteral("SIGN_ITEM")));
}

void ZTUserInfoController::setupCollegeInfoItems() {
    rootView_->addStackView(new ZTAddAcademicSectionItem());
}

void ZTUserInfoController::addDegressReacordItemWithRecordItem(
    const std::shared_ptr<ZTOtherRecordItem>& record) {
    auto* row = ZTMenuItemView::menuItemViewWithTitle(record->schoolName, kRecordRowHeight, nullptr,
                                                      [this](ZTBaseMenuItem*) {
                                                          // The record form comes with the
                                                          // education screens.
                                                          openEditor(nullptr);
                                                      });
    row->setSubLabelText(recordText(*record));
    row->mark(record->iD);
    rootView_->addStackView(row);
}

void ZTUserInfoController::testNet() {
    navigationController()->pushViewController(new ZTErrorViewController(), true);
}

void ZTUserInfoController::openEditor(const std::function<platform::ViewController*()>& make) {
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        testNet();
        return;
    }
    if (!make) return;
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

void ZTUserInfoController::setRowText(const QString& mark, const QString& text) {
    auto* label = qobject_cast<platform::Label*>(rootView_->findMenuItemRightViewByMark(mark));
    if (!label) return;
    label->setText(text);
    label->resize(label->sizeHint());
    rootView_->findMenuItemByMark(mark)->layoutSubviews();
}

void ZTUserInfoController::userInfoNicknameCompelete(const QString& nickname) {
    setRowText(QStringLiteral("NICKNAME_ITEM"), nickname);
}

void ZTUserInfoController::userInfoBirthdayDidSelectedWithConstellation(
    const QString& constellation, const QString& age) {
    setRowText(QStringLiteral("BIRTHDAY_ITEM"), QStringLiteral("%1岁,%2").arg(age, constellation));
}

void ZTUserInfoController::userInfoSignControllerUpdateWithSignature(const QString& signature) {
    const QString mark = QStringLiteral("SIGN_ITEM");
    userInfo_->signature = signature;
    ZTBaseMenuItem* row = rootView_->findMenuItemByMark(mark);
    if (auto* label =
            qobject_cast<platform::Label*>(rootView_->findMenuItemRightViewByMark(mark))) {
        label->setText(signature);
        label->resize(kSignatureWidth, label->heightForWidth(kSignatureWidth));
    }
    row->setHeight(userInfo_->signatureHeight());
    platform::log(QStringLiteral("～～～～～～～～～%1").arg(row->height(), 0, 'f', 6));
    rootView_->updateLayoutWithMark(mark);
    row->layoutSubviews();
}
