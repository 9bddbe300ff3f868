/*
 * Builds and lays out one comment row of a topic's detail list, and computes row heights for the
 * list without needing a cell. A caller first gives the row its insets with setInsets and the
 * topic with setTopicDetail, then calls bind. bind fills the avatar, name, time and text, choosing
 * plain text or the reply form through isPlainComment against the topic's author, and then lays
 * the views out. layoutViews runs again on each resize and each inset change, placing everything
 * from the two insets and the row's width.
 */
#include "square/ZTSquareCommentItemCell.h"

#include "core/Constant.h"
#include "core/model/ZTTopicDetailCommentItem.h"
#include "core/model/ZTTopicDetailResponse.h"
#include "core/ui/Look.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/WebImage.h"
#include "square/ZTReplyText.h"

namespace {
// The row's layout (what its interface file held).
constexpr int kAvatarSide = 36;
// The text column starts one narrow inset, the 36-point avatar and another narrow inset in from
// the left edge of the list's area.
constexpr int kTextLeft = look::kNarrowInsetPt + kAvatarSide + look::kNarrowInsetPt;
constexpr int kNameTop = 6;
constexpr int kTimeTop = kNameTop + 2;  // the smaller time text sits 2 points lower
constexpr int kTextTop = 26;            // the text view: its height + 42 fills the row
// Added to the text's height, so a text 40 high gives a row 82 high.
constexpr double kRowExtra = 22 + 20;
constexpr double kMinimumRow = 65;
// The text view keeps 8 points above and below its text.
constexpr int kTextViewInsets = 8 + 8;
const QString kReplyPrefix = QStringLiteral("回复 ");
}  // namespace

ZTSquareCommentItemCell::ZTSquareCommentItemCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent),
      avatar_(new platform::ImageView(contentView())),
      nickname_(new platform::Label(contentView())),
      time_(new platform::Label(contentView())),
      text_(new platform::Label(contentView())) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    avatar_->setObjectName(QStringLiteral("repeatAvatorView"));
    avatar_->setContentMode(platform::ImageView::ContentMode::AspectFill);
    avatar_->setMask(QRegion(0, 0, kAvatarSide, kAvatarSide, QRegion::Ellipse));
    nickname_->setObjectName(QStringLiteral("repeatNicknameView"));
    nickname_->setFont(platform::systemFont(look::kSubtitleFontPt));
    nickname_->setTextColor(Constant::lightBlackColor());
    time_->setObjectName(QStringLiteral("repeatTime"));
    time_->setFont(platform::systemFont(look::kFootnoteFontPt));
    time_->setTextColor(Constant::lightGrayColor());
    text_->setObjectName(QStringLiteral("commentTextView"));
    text_->setFont(platform::systemFont(look::kBodyFontPt));
    text_->setTextColor(Constant::lightBlackColor());
    text_->setNumberOfLines(0);
}

bool ZTSquareCommentItemCell::isPlainComment(const ZTTopicDetailCommentItem& item,
                                             const QString& authorId) {
    // A reply just sent from this device keeps its reply form whatever its accounts are.
    if (item.sentAsReply) return false;
    // Example: writer A to B is plain when the author is B, and reads as a reply when the author
    // is C. An empty author id matches only an empty target id.
    return item.sourceAccountID == item.targetAccountID || authorId == item.targetAccountID;
}

namespace {
double rowFor(float textHeight) {
    const float row = textHeight + float(kRowExtra);
    // Never below 65: a text 18 high gives 60, so the row is 65.
    return row > float(kMinimumRow) ? row : kMinimumRow;
}
}  // namespace

double ZTSquareCommentItemCell::heightWithCommentItem(const ZTTopicDetailCommentItem& item,
                                                      bool mark) {
    // The detail controller passes isPlainComment as mark, so plain comments and replies are
    // measured with different heights of the item.
    return rowFor(mark ? item.contentHeight() : item.heightForStringWidth());
}

double ZTSquareCommentItemCell::estimatedHeightWithCommentItem(const ZTTopicDetailCommentItem& item,
                                                               bool mark) {
    return rowFor(mark ? item.estimatedContentHeight() : item.estimatedHeightForStringWidth());
}

double ZTSquareCommentItemCell::minimumHeight() {
    return kMinimumRow;
}

void ZTSquareCommentItemCell::setInsets(int left, int right) {
    // Unchanged insets skip the relayout, since the list calls this for every row it hands out.
    if (left == leftInset_ && right == rightInset_) return;
    leftInset_ = left;
    rightInset_ = right;
    layoutViews();
}

void ZTSquareCommentItemCell::bind(const std::shared_ptr<ZTTopicDetailCommentItem>& item) {
    // A null item leaves whatever the reused row showed before.
    if (!item) return;
    platform::setImageWithURL(avatar_, QUrl(item->avatarUrl), platform::Image(),
                              QSizeF(kAvatarSide, kAvatarSide));
    nickname_->setText(item->sourceAccountName);
    time_->setText(item->commentTime);
    const QString author = topicDetail_ && topicDetail_->topicAccount
                               ? topicDetail_->topicAccount->accountID
                               : QString();
    if (isPlainComment(*item, author)) {
        // Cleared because a reused row may still carry the coloured-name formats of a reply.
        text_->setFormats({});
        text_->setText(item->content);
    } else {
        zt_square::setReplyText(text_, kReplyPrefix, item->targetAccountName, item->content);
    }
    // The name and time size hints and the text's height all change with the new text, so the
    // layout has to follow it.
    layoutViews();
}

void ZTSquareCommentItemCell::resizeEvent(QResizeEvent* event) {
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

void ZTSquareCommentItemCell::layoutViews() {
    avatar_->setGeometry(leftInset_ + look::kNarrowInsetPt, look::kNarrowInsetPt, kAvatarSide,
                         kAvatarSide);
    const QSize name = nickname_->sizeHint();
    nickname_->setGeometry(leftInset_ + kTextLeft, kNameTop, name.width(), name.height());
    const QSize time = time_->sizeHint();
    // The time stands right-aligned, one narrow inset inside the right inset.
    time_->setGeometry(width() - rightInset_ - look::kNarrowInsetPt - time.width(), kTimeTop,
                       time.width(), time.height());
    // The row's height comes from the text measured at 15 pt; the box the 14-pt text is centred
    // in is measured for its own font, so the text stands where the text view puts it.
    const int width = int(Constant::screenWidth() * 0.5) + 1;
    text_->setGeometry(leftInset_ + kTextLeft, kTextTop, width,
                       text_->heightForWidth(width) + kTextViewInsets);
}
