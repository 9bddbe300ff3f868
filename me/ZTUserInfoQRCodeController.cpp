/*
 * Shows the student's QR card: a fixed-size white card centred on a grey page, holding the avatar,
 * the nickname, the school, the profession, the department and the code image. setupViews builds
 * the card with placeholder content, sizing it from the screen width and the avatar size.
 * viewDidLoad then reads the code under a progress display, bindModel fills in the reply, and a
 * failure toasts. The labels are re-placed after every text change, because each one is sized to
 * its text.
 */
#include "me/ZTUserInfoQRCodeController.h"

#include "core/Constant.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTQRCodeResult.h"
#include "core/ui/Look.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/layout/Column.h"

namespace {
// The card's metrics, in points.
constexpr int kCardSidePt = 25;  // card to page sides, code to card sides, code to card bottom
constexpr int kAvatarTopPt = 18;
constexpr int kAvatarLeadingPt = look::kSmallGapPt;
constexpr int kNicknameTopPt = 25;
constexpr int kAfterAvatarPt = look::kNarrowInsetPt;
constexpr int kCodeTopPt = 27;     // below the avatar
constexpr int kCodeInsetPt = 100;  // the code is the screen width less this
const QColor kPageColor(135, 135, 135);

platform::Label* cardLabel(const char* name, const QColor& color, QWidget* card) {
    auto* label = new platform::Label(card);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(platform::systemFont(look::kCaptionFontPt));
    label->setTextColor(color);
    return label;
}

// A label as wide as its text (no limit of its own), at a point.
void placeAt(platform::Label* label, int x, int y) {
    // The label's size hint fixes its size, so the width follows the current text.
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

    // The progress is shown before the request, and the reply goes through afterProgressOf for
    // this screen before it is bound.
    ZTHub::progress(this, QStringLiteral("加载中...."));
    ZTApiUserInfoService::apiQRCode()
        .flattenMap(ZTResponseSignal::afterProgressOf(this))
        .subscribe(
            this, [this](const std::shared_ptr<ZTQRCodeResult>& result) { bindModel(*result); },
            [](const platform::Error& error) { ZTHub::toast(error.localizedDescription()); });
}

void ZTUserInfoQRCodeController::setupViews() {
    look::setBackgroundColor(view(), kPageColor);
    // For example, a screen width of 375 gives a code side of 275 and a card width of 325, and an
    // avatar side of 60 gives codeTop 18 + 60 + 27 = 105 and a card height of 105 + 275 + 25 =
    // 405.
    const int screenWidth = int(Constant::screenWidth());
    const int codeSide = screenWidth - kCodeInsetPt;
    const int avatarSide = int(Constant::avatarImageViewHeight());

    card_ = new QWidget(view());
    card_->setObjectName(QStringLiteral("card"));
    look::setBackgroundColor(card_, Qt::white);
    const int codeTop = kAvatarTopPt + avatarSide + kCodeTopPt;
    card_->setFixedSize(codeSide + 2 * kCardSidePt, codeTop + codeSide + kCardSidePt);

    avatorView_ = new platform::ImageView(Constant::avatorPlaceholderImage(), card_);
    avatorView_->setObjectName(QStringLiteral("avatorView"));
    avatorView_->setContentMode(platform::ImageView::ContentMode::AspectFill);
    avatorView_->setGeometry(kAvatarLeadingPt, kAvatarTopPt, avatarSide, avatarSide);

    nicknameView_ = cardLabel("nicknameView", Qt::black, card_);
    schoolView_ = cardLabel("schoolView", Constant::lightGrayColor(), card_);
    professionView_ = cardLabel("professionView", Constant::lightGrayColor(), card_);
    departmentView_ = cardLabel("departmentView", Constant::lightGrayColor(), card_);
    // Gives the empty labels an initial geometry before any data arrives.
    placeLabels();

    qrcodeView_ = new platform::ImageView(card_);
    qrcodeView_->setObjectName(QStringLiteral("qrcodeView"));
    qrcodeView_->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    // The code is centred across the card with kCardSidePt on each side, below the avatar.
    qrcodeView_->setGeometry(kCardSidePt, codeTop, codeSide, codeSide);

    // The card in the middle of the page.
    platform::Column(view()).stretch().centred(card_).end();
}

// Each label is as wide as its text; the second of a line starts after the first.
void ZTUserInfoQRCodeController::placeLabels() {
    const int leading = int(Constant::defaultLeading());
    const int x = kAvatarLeadingPt + int(Constant::avatarImageViewHeight()) + kAfterAvatarPt;
    placeAt(nicknameView_, x, kNicknameTopPt);
    // QRect::right() is x + width - 1, hence the + 1: a nickname at x 93 that is 50 wide puts the
    // school at 143 + leading.
    placeAt(schoolView_, nicknameView_->geometry().right() + 1 + leading, kNicknameTopPt);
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
    // The new texts change the size hints, so the labels are sized and placed again.
    placeLabels();
    // The code image has no placeholder and stays empty until it loads.
    platform::setImageWithURL(qrcodeView_, QUrl(result.qrCodeUrl));
}

void ZTUserInfoQRCodeController::returnForward() {
    dismissViewController(true);
}
