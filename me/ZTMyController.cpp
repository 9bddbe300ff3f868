/*
 * Builds and drives the Me tab. viewDidLoad builds the page once: the header block and the
 * settings row in a vertical stack, each wired to push its own screen. Every viewWillAppear starts
 * the page-view log, shows the tab bar and copies the held account's fields into the header.
 * viewWillDisappear ends the log, so each begin is paired with an end. The views are made lazily
 * by their getters, parented either to the header block or to the page, so they can be first used
 * in any order.
 */
#include "me/ZTMyController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Constant.h"
#include "me/MeUi.h"
#include "me/ZTSetUpController.h"
#include "me/ZTUserInfoController.h"
#include "platform/services/Analytics.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/StackView.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"

namespace {
const QString kPageName = QStringLiteral("我的页面");
// The header block: 79 high, the avatar 15 in from its top and left, the texts 10 right of it.
constexpr int kHeaderHeightPt = 79;
constexpr int kHeaderInsetPt = look::kInsetPt;
constexpr int kTextTopPt = look::kWideInsetPt;
constexpr int kAvatarGapPt = look::kNarrowInsetPt;
constexpr int kSchoolGapPt = look::kSmallGapPt;
constexpr int kLineGapPt = look::kSmallGapPt;
}  // namespace

// The account is taken once, here. If it is null, refresh leaves the header's texts and picture
// untouched, while changes made later to that same object show on the next appearance.
ZTMyController::ZTMyController(QObject* parent)
    : platform::ViewController(parent), userModel_(Constant::globalAccount()) {}

void ZTMyController::viewDidLoad() {
    creatUI();
    action();
}

void ZTMyController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    refresh();
}

void ZTMyController::viewWillDisappear(bool animated) {
    Q_UNUSED(animated);
    platform::Analytics::shared().endLogPageView(kPageName);
}

platform::ImageView* ZTMyController::userImageView() {
    if (!userImageView_) {
        userImageView_ = new platform::ImageView(indView());
        userImageView_->setObjectName(QStringLiteral("userImageView"));
        userImageView_->setContentMode(platform::ImageView::ContentMode::AspectFill);
        // A corner radius of half the side turns the square avatar into a circle.
        userImageView_->setCornerRadius(Constant::avatarImageViewHeight() / 2);
        const int side = int(Constant::avatarImageViewHeight());
        userImageView_->setFixedSize(side, side);
    }
    return userImageView_;
}

platform::Label* ZTMyController::nickNameLabel() {
    if (!nickNameLabel_) {
        nickNameLabel_ = new platform::Label(indView());
        nickNameLabel_->setObjectName(QStringLiteral("nickNameLabel"));
        // The bold system font stands in for the design's bold Trebuchet.
        nickNameLabel_->setFont(platform::boldSystemFont(look::kTitleFontPt));
    }
    return nickNameLabel_;
}

platform::Label* ZTMyController::schoolNameLabel() {
    if (!schoolNameLabel_) {
        schoolNameLabel_ = new platform::Label(indView());
        schoolNameLabel_->setObjectName(QStringLiteral("schoolNameLabel"));
        schoolNameLabel_->setFont(platform::systemFont(look::kSubtitleFontPt));
        schoolNameLabel_->setTextColor(look::secondaryTextColor());
    }
    return schoolNameLabel_;
}

platform::Label* ZTMyController::mesLabel() {
    if (!mesLabel_) {
        mesLabel_ = new platform::Label(indView());
        mesLabel_->setObjectName(QStringLiteral("mesLabel"));
        mesLabel_->setFont(platform::systemFont(look::kCaptionFontPt));
        mesLabel_->setTextColor(look::secondaryTextColor());
    }
    return mesLabel_;
}

platform::StackView* ZTMyController::mainStackView() {
    if (!mainStackView_) {
        mainStackView_ = new platform::StackView(view());
        mainStackView_->setObjectName(QStringLiteral("mainStackView"));
        mainStackView_->setAxis(platform::StackView::Axis::Vertical);
        mainStackView_->setSpacing(me::kGroupSpacingPt);
    }
    return mainStackView_;
}

QWidget* ZTMyController::indView() {
    if (!indView_) {
        indView_ = me::whiteBlock(kHeaderHeightPt, view());
        indView_->setObjectName(QStringLiteral("indView"));
    }
    return indView_;
}

QWidget* ZTMyController::bakView() {
    if (!bakView_) {
        bakView_ = me::menuRow(QStringLiteral("set"), QStringLiteral("设置"), view());
        bakView_->setObjectName(QStringLiteral("bakView"));
    }
    return bakView_;
}

void ZTMyController::creatUI() {
    look::setBackgroundColor(view(), Constant::darkGrayColor());
    platform::Column(view()).gap(me::kGroupSpacingPt).block(mainStackView()).end();
    mainStackView()->addArrangedSubview(indView());
    mainStackView()->addArrangedSubview(bakView());

    // Avatar on the left; nickname and school on one line, the line of studies below.
    auto* header = new QHBoxLayout(indView());
    // There is no bottom margin: the block's fixed 79-point height, not the layout, decides where
    // the bottom is.
    header->setContentsMargins(kHeaderInsetPt, kHeaderInsetPt, kHeaderInsetPt, 0);
    header->setSpacing(kAvatarGapPt);
    header->addWidget(userImageView(), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    // The texts column already sits inside the header's top inset, so only the difference is
    // added. That puts the first text line kTextTopPt below the block's top.
    texts->setContentsMargins(0, kTextTopPt - kHeaderInsetPt, 0, 0);
    texts->setSpacing(kLineGapPt);
    auto* names = new QHBoxLayout();
    names->setSpacing(kSchoolGapPt);
    names->addWidget(nickNameLabel(), 0, Qt::AlignTop);
    names->addWidget(schoolNameLabel(), 0, Qt::AlignTop);
    // The stretch keeps the nickname and the school packed to the left.
    names->addStretch();
    texts->addLayout(names);
    texts->addWidget(mesLabel(), 0, Qt::AlignLeft);
    texts->addStretch();
    // Stretch factor 1 gives the texts column all the width left after the avatar.
    header->addLayout(texts, 1);
}

void ZTMyController::action() {
    // The whole header opens the profile, the whole row the settings.
    platform::TapGesture::onTap(indView(), this, [this] { openProfile(); });
    platform::TapGesture::onTap(bakView(), this, [this] { openSettings(); });
}

void ZTMyController::openProfile() {
    push(new ZTUserInfoController(), true);
}

void ZTMyController::openSettings() {
    push(new ZTSetUpController(), true);
}

void ZTMyController::refresh() {
    platform::Analytics::shared().beginLogPageView(kPageName);
    // The tab bar is shown again every time the page appears, including on return from the pushed
    // screens.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(false, true);
    // With no account nothing below runs, so the labels keep whatever they showed before.
    if (!userModel_) return;
    nickNameLabel()->setText(userModel_->nickname);
    schoolNameLabel()->setText(userModel_->schoolName);
    // Three fields joined by two spaces each. An empty field still leaves its spaces, e.g. an
    // empty profession gives department, four spaces, then grade.
    mesLabel()->setText(
        QStringLiteral("%1  %2  %3")
            .arg(userModel_->departmentName, userModel_->professionName, userModel_->grade));
    // A picture uploaded in this run wins over the stored address.
    const auto global = Constant::globalAccount();
    if (global && !global->avatarImage.isNull()) {
        userImageView()->setImage(platform::Image(global->avatarImage));
    } else {
        // Without such a picture, the stored address is loaded, with the placeholder image given
        // for the view.
        platform::setImageWithURL(userImageView(), QUrl(userModel_->avatarUrl()),
                                  Constant::avatorPlaceholderImage());
    }
}
