#include "me/ZTUserInfoQRCodeController.h"

#include <QVBoxLayout>

#include "core/Constant.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTQRCodeResult.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/UIColorExtension.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAdditions.h"
#include "platform/ui/WebImage.h"

namespace {
// The card's metrics, in points.
constexpr int kCardSide = 25;  // card to page sides, code to card sides, code to card bottom
constexpr int kAvatarTop = 18;
constexpr int kAvatarLeading = 5;
constexpr int kNicknameTop = 25;
constexpr int kAfterAvatar = 10;
constexpr int kCodeTop = 27;     // below the avatar
constexpr int kCodeInset = 100;  // the code is the screen width less this
constexpr int kLabelFontSize = 12;

platform::Label* cardLabel(const char* name, const QColor& color, QWidget* card) {
    auto* label = new platform::Label(card);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(platform::systemFont(kLabelFontSize));
    label->setTextColor(color);
    return label;
}

// A label as wide as its text (no limit of its own), at a point.
void placeAt(platform::Label* label, int x, int y) {
    label->setGeometry(QRect(QPoint(x, y), label->sizeHint()));
}
}  // namespace

ZTUserInfoQRCodeController::ZTUserInfoQRCodeController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTUserInfoQRCodeController::viewDidLoad() {
    setTitle(QStringLiteral("我的二维码"));
    navigationItem()->setTitle(QStringLiteral("我的二维码"));
    setupViews();
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemThemeButton::themeButtonWith(
        QStringLiteral("返回"), this, [this] { returnForward(); }));

    ZTHub::progress(this, QStringLiteral("加载中...."));
    ZTApiUserInfoService::apiQRCode()
        .flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this, [this](const std::shared_ptr<ZTQRCodeResult>& result) { bindModel(*result); },
            [](const platform::Error& error) { ZTHub::toast(error.localizedDescription()); });
}

void ZTUserInfoQRCodeController::setupViews() {
    platform::setBackgroundColor(view(), UIColorExtension::colorWithRGB(135, 135, 135));
    const int screenWidth = int(Constant::screenWidth());
    const int codeSide = screenWidth - kCodeInset;
    const int avatarSide = int(Constant::avatarImageViewHeight());

    card_ = new QWidget(view());
    card_->setObjectName(QStringLiteral("card"));
    platform::setBackgroundColor(card_, Qt::white);
    const int codeTop = kAvatarTop + avatarSide + kCodeTop;
    card_->setFixedSize(codeSide + 2 * kCardSide, codeTop + codeSide + kCardSide);

    avatorView_ = new platform::ImageView(Constant::avatorPlaceholderImage(), card_);
    avatorView_->setObjectName(QStringLiteral("avatorView"));
    avatorView_->setContentMode(platform::ImageView::ContentMode::AspectFill);
    avatorView_->setGeometry(kAvatarLeading, kAvatarTop, avatarSide, avatarSide);

    nicknameView_ = cardLabel("nicknameView", Qt::black, card_);
    schoolView_ = cardLabel("schoolView", Constant::lightGrayColor(), card_);
    professionView_ = cardLabel("professionView", Constant::lightGrayColor(), card_);
    departmentView_ = cardLabel("departmentView", Constant::lightGrayColor(), card_);
    placeLabels();

    qrcodeView_ = new platform::ImageView(card_);
    qrcodeView_->setObjectName(QStringLiteral("qrcodeView"));
    qrcodeView_->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    qrcodeView_->setGeometry(kCardSide, codeTop, codeSide, codeSide);

    auto* page = new QVBoxLayout(view());
    page->setContentsMargins(kCardSide, 0, kCardSide, 0);
    page->addStretch();
    page->addWidget(card_, 0, Qt::AlignHCenter);
    page->addStretch();
}

// Each label is as wide as its text; the second of a line starts after the first.
void ZTUserInfoQRCodeController::placeLabels() {
    const int leading = int(Constant::defaultLeading());
    const int x = kAvatarLeading + int(Constant::avatarImageViewHeight()) + kAfterAvatar;
    placeAt(nicknameView_, x, kNicknameTop);
    placeAt(schoolView_, nicknameView_->geometry().right() + 1 + leading, kNicknameTop);
    const int secondLine = nicknameView_->geometry().bottom() + 1 + leading;
    placeAt(professionView_, x, secondLine);
    placeAt(departmentView_, professionView_->geometry().right() + 1 + leading, secondLine);
}

void ZTUserInfoQRCodeController::bindModel(const ZTQRCodeResult& result) {
    // The avatar keeps its placeholder until a picture arrives (an empty address loads none).
    platform::setImageWithURL(avatorView_, QUrl(result.avatarUrl()),
                              Constant::avatorPlaceholderImage());
    nicknameView_->setText(result.nickname);
    schoolView_->setText(result.schoolName);
    departmentView_->setText(result.departmentName);
    professionView_->setText(result.professionName);
    placeLabels();
    platform::setImageWithURL(qrcodeView_, QUrl(result.qrCodeUrl));
}

void ZTUserInfoQRCodeController::returnForward() {
    dismissViewController(true);
}
