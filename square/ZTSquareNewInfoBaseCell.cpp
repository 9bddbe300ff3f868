/*
 * A table cell for one new-info entry: the source account's avatar and name at top left, the
 * student's own avatar at top right, the time at the bottom left and a hairline separator along
 * the bottom. bindModel() fills these from the item and the global account. setupConstract()
 * places them from the content view's current size, and runs after construction, after each bind
 * and on each resize. heightForItem() adds the item's own content height to the top and bottom
 * parts, and ownViewOrigin() gives the point below the name where that content starts.
 */
#include "square/ZTSquareNewInfoBaseCell.h"

#include "core/Constant.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTSquareNewInfoItem.h"
#include "core/ui/Look.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/WebImage.h"

namespace {
constexpr double kContentGap = 7;  // between the message's view and the bottom part
// isSmallScreen() needs the screen height to equal this exactly; any other height counts as not
// small.
constexpr double kSmallScreenHeight = 568;

// The circular mask is cut once at the avatar side, which matches the side setupConstract() gives
// the button.
platform::Button* makeAvatar(QWidget* parent, const char* name,
                             const QString& accessibleName = QString()) {
    auto* avatar = new platform::Button(parent);
    avatar->setObjectName(QLatin1String(name));
    avatar->setAccessibleName(accessibleName);
    const int side = int(Constant::avatarImageViewHeight());
    avatar->setBackgroundImage(Constant::avatorPlaceholderImage());
    avatar->setMask(QRegion(0, 0, side, side, QRegion::Ellipse));
    return avatar;
}
}  // namespace

ZTSquareNewInfoBaseCell::ZTSquareNewInfoBaseCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent),
      reAccountAvator_(makeAvatar(contentView(), "reAccountAvator")),
      reAccountName_(new platform::Label(contentView())),
      myAvator_(makeAvatar(contentView(), "myAvator", QStringLiteral("我的头像"))),
      commentTime_(new platform::Label(contentView())),
      seperator_(new QWidget(contentView())) {
    reAccountName_->setObjectName(QStringLiteral("reAccountName"));
    reAccountName_->setFont(platform::systemFont(look::kStandardFontPt));
    reAccountName_->setTextColor(Constant::themeColor());
    commentTime_->setObjectName(QStringLiteral("commentTime"));
    commentTime_->setFont(platform::systemFont(look::kCaptionFontPt));
    commentTime_->setTextColor(Constant::lightGrayColor());
    seperator_->setObjectName(QStringLiteral("seperator"));
    look::setBackgroundColor(seperator_, Constant::separtorColor());
    setupConstract();
}

double ZTSquareNewInfoBaseCell::heightForItem(const ZTSquareNewInfoItem& item) {
    // Example: with a top part of 60, content of 40 and a bottom part of 30, the row is 60 + 40 +
    // 7 + 30 = 137.
    return topViewHeight() + double(item.contentHeight()) + kContentGap + bottomViewHeight();
}

bool ZTSquareNewInfoBaseCell::isSmallScreen() {
    return Constant::screenHeight() == kSmallScreenHeight;
}

void ZTSquareNewInfoBaseCell::bindModel(const std::shared_ptr<ZTSquareNewInfoItem>& item) {
    // A null item changes nothing, so a reused cell keeps what it showed before.
    if (!item) return;
    platform::setBackgroundImageWithURL(reAccountAvator_, QUrl(item->avatarUrl),
                                        platform::Button::Normal);
    reAccountName_->setText(item->sourceAccountName);
    reAccountAvator_->setAccessibleName(QStringLiteral("%1的头像").arg(item->sourceAccountName));
    const auto account = Constant::globalAccount();
    // When no account is set, an empty URL is passed.
    platform::setBackgroundImageWithURL(myAvator_, QUrl(account ? account->avatarUrl() : QString()),
                                        platform::Button::Normal);
    commentTime_->setText(item->time);
    // Placed again because the name's and time's widths follow their new text.
    setupConstract();
}

void ZTSquareNewInfoBaseCell::resizeEvent(QResizeEvent* event) {
    platform::TableViewCell::resizeEvent(event);
    setupConstract();
}

void ZTSquareNewInfoBaseCell::setupConstract() {
    const int side = int(Constant::avatarImageViewHeight());
    const int w = contentView()->width();
    const int h = contentView()->height();
    // Example: with an inset of 10 and a side of 40, the source avatar is at (10, 10) and the name
    // starts at x 60.
    reAccountAvator_->setGeometry(look::kNarrowInsetPt, look::kNarrowInsetPt, side, side);
    const QSize name = reAccountName_->sizeHint();
    reAccountName_->setGeometry(look::kNarrowInsetPt + side + look::kNarrowInsetPt,
                                look::kNarrowInsetPt, name.width(), name.height());
    // The own avatar mirrors the source avatar, one inset from the right edge.
    myAvator_->setGeometry(w - look::kNarrowInsetPt - side, look::kNarrowInsetPt, side, side);
    const QSize time = commentTime_->sizeHint();
    // The time lines up with the name and sits one inset above the bottom.
    commentTime_->setGeometry(look::kNarrowInsetPt + side + look::kNarrowInsetPt,
                              h - look::kNarrowInsetPt - time.height(), time.width(),
                              time.height());
    seperator_->setGeometry(0, h - look::kSeparatorPt, w, look::kSeparatorPt);
}

QPoint ZTSquareNewInfoBaseCell::ownViewOrigin() const {
    // bottom() is the name's last row, so adding 1 gives the first row below it. Example: a name
    // at y 10 with height 20 ends at 29, and the origin's y is 30 plus the inset.
    return QPoint(reAccountName_->x(),
                  reAccountName_->geometry().bottom() + 1 + look::kNarrowInsetPt);
}
