#include "square/ZTTopicItemView.h"

#include <QRegion>

#include "core/Constant.h"
#include "core/model/ZTTopicDetailResponse.h"
#include "core/model/ZTTopicItem.h"
#include "core/ui/Look.h"
#include "core/ui/UIButtonExtension.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/WebImage.h"
#include "square/ZTSquareTopicItemImageCell.h"

namespace {

// The card's metrics, in points, relative to its white panel.
constexpr double kPanelTop = 20;  // the grey gap above each panel
constexpr double kAvatarTop = 15;
constexpr double kGenderLeft = 65;
constexpr double kGenderSide = 15;
constexpr double kNameLeft = 85;
constexpr double kGap = 10;  // between neighbouring texts
constexpr double kTextTop = 78;
constexpr double kTextPadding = 10;  // added to a non-empty text's measured height
constexpr double kGridGap = 15;      // text to grid
constexpr double kTimeGap = 20;      // grid to time
constexpr double kPhotoSpacing = 5;
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 25;
constexpr double kButtonRightInset = 25;  // comment button to the panel's edge, like to comment
constexpr double kButtonImageSpace = 5;
// A count too long for its button (five digits and more) shrinks to fit, down to this share of
// its font: seven digits still show whole.
constexpr double kCountMinimumScale = 0.6;

// The platform's light grey of button titles.
QColor buttonTitleColor() {
    return QColor(170, 170, 170);
}

platform::Label* makeLabel(QWidget* parent, const char* name, double fontSize, QColor color,
                           int lines = 1) {
    auto* label = new platform::Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(platform::systemFont(fontSize));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

// What the count buttons count, as a screen reader names them.
const QString kLikeName = QStringLiteral("赞");
const QString kCommentName = QStringLiteral("评论");
// A photo shows only its picture: it reads as its place among the topic's photos.
const QString kPhotoName = QStringLiteral("图片%1");

platform::Button* makeCountButton(QWidget* parent, const char* name, const QString& image,
                                  const QString& accessibleName) {
    auto* button = new platform::Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(accessibleName);
    button->setImage(platform::Image::named(image));
    button->setTitleColor(buttonTitleColor());
    button->setTitleFont(platform::systemFont(look::kCaptionFontPt));
    button->setMinimumTitleScale(kCountMinimumScale);
    UIButtonExtension::centerButtonAndImageSpace(button, kButtonImageSpace);
    return button;
}

// A count button shows the bare number; it reads as what it counts and the count ("赞 12").
void showCount(platform::Button* button, const QString& what, qint64 count) {
    button->setTitle(QString::number(count));
    button->setAccessibleName(QStringLiteral("%1 %2").arg(what).arg(count));
}

// Puts a one-line label at (x, y) as wide as its text.
void placeFitting(platform::Label* label, double x, double y) {
    label->setGeometry(
        QRect(int(x), int(y), label->sizeHint().width(), label->sizeHint().height()));
}

}  // namespace

ZTTopicItemView::ZTTopicItemView(QWidget* parent) : QWidget(parent) {
    buildParts();
    // A tap is delivered once the taps stop for the throttle's time; the card is the owner, so
    // nothing is delivered after it is gone.
    likeTaps_.signal().throttle(kTapThrottleMs).subscribe(this, [this](quint64 binding) {
        if (binding == binding_) likeTapped();
    });
    commentTaps_.signal().throttle(kTapThrottleMs).subscribe(this, [this](quint64 binding) {
        if (binding == binding_) commentTapped();
    });
}

ZTTopicItemView::~ZTTopicItemView() = default;

void ZTTopicItemView::buildParts() {
    rootView_ = new QWidget(this);
    rootView_->setObjectName(QStringLiteral("rootView"));
    look::setBackgroundColor(rootView_, Qt::white);

    avatorImageView_ = new platform::ImageView(rootView_);
    avatorImageView_->setObjectName(QStringLiteral("avatorImageView"));
    avatorImageView_->setContentMode(platform::ImageView::ContentMode::AspectFill);
    const int side = int(Constant::avatarImageViewHeight());
    avatorImageView_->setGeometry(int(Constant::defaultLeading()), int(kAvatarTop), side, side);
    avatorImageView_->setMask(QRegion(0, 0, side, side, QRegion::Ellipse));

    genderImageView_ = new platform::ImageView(rootView_);
    genderImageView_->setObjectName(QStringLiteral("genderImageView"));
    genderImageView_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    genderImageView_->setGeometry(int(kGenderLeft), int(kAvatarTop), int(kGenderSide),
                                  int(kGenderSide));

    nickNameLabel_ =
        makeLabel(rootView_, "nickNameLabel", look::kTitleFontPt, Constant::lightBlackColor());
    schoolLabel_ =
        makeLabel(rootView_, "schoolLabel", look::kTitleFontPt, Constant::lightGrayColor());
    professionLabel_ =
        makeLabel(rootView_, "professionLabel", look::kCaptionFontPt, Constant::lightGrayColor());
    departmentLabel_ =
        makeLabel(rootView_, "departmentLabel", look::kCaptionFontPt, Constant::lightGrayColor());
    gradeLabel_ =
        makeLabel(rootView_, "gradeLabel", look::kCaptionFontPt, Constant::lightGrayColor());
    contentLabel_ =
        makeLabel(rootView_, "contentLabel", look::kTitleFontPt, Constant::lightBlackColor(), 0);
    publishTimeLabel_ =
        makeLabel(rootView_, "publishTimeLabel", look::kCaptionFontPt, Constant::lightGrayColor());

    imagesCollectionView_ = new platform::CollectionView(rootView_);
    imagesCollectionView_->setObjectName(QStringLiteral("imagesCollectionView"));
    imagesCollectionView_->setBackgroundColor(Qt::transparent);
    imagesCollectionView_->setScrollEnabled(false);
    platform::FlowLayout layout;
    layout.itemSize = Constant::topicItemImageSize();
    layout.minimumInteritemSpacing = kPhotoSpacing;
    imagesCollectionView_->setFlowLayout(layout);
    imagesCollectionView_->registerCellClass<ZTSquareTopicItemImageCell>(kImageCellIdentifier);
    imagesCollectionView_->setDataSource(this);
    imagesCollectionView_->setDelegate(this);

    commentButton_ =
        makeCountButton(rootView_, "commentButton", QStringLiteral("comment"), kCommentName);
    likeButton_ = makeCountButton(rootView_, "likeButton", QStringLiteral("like"), kLikeName);
    likeButton_->setImage(Constant::likePressImage(), platform::Button::Selected);
    // Liked or not is said, with the count, as the button takes the focus and as it changes.
    likeButton_->setSelectionReading(platform::Button::SelectionReading::Toggle);
    connect(likeButton_, &platform::Button::clicked, this,
            [this] { likeTaps_.sendNext(binding_); });
    connect(commentButton_, &platform::Button::clicked, this,
            [this] { commentTaps_.sendNext(binding_); });
}

void ZTTopicItemView::bindModelWithTopicItem(const std::shared_ptr<ZTTopicItem>& topicItem) {
    // The like button follows the topic assigned to the card.
    const bool sameTopic = topicItem && topicItem_ && topicItem->iD == topicItem_->iD;
    if (!sameTopic) ++binding_;
    topicItem_ = topicItem;
    likeButton_->setSelected(topicItem_ && topicItem_->isLike);
    if (!topicItem_) return;
    const auto& author = topicItem_->topicAccountItem;

    const double avatarSide = Constant::avatarImageViewHeight();
    platform::setImageWithURL(avatorImageView_, QUrl(author ? author->avatarUrl : QString()),
                              Constant::avatorPlaceholderImage(), QSizeF(avatarSide, avatarSide));
    // Only the two known genders have a mark; any other shows none (a reused card must not
    // keep the mark of the topic it showed before).
    const quint64 gender = author ? author->gender : 0;
    genderImageView_->setImage(gender == 2   ? Constant::femaleImage()
                               : gender == 1 ? Constant::maleImage()
                                             : platform::Image());

    contentHeight_ = topicItem_->content.isEmpty() ? 0 : topicItem_->contentHeight() + kTextPadding;
    imagesHeight_ = topicItem_->imageHeight();

    nickNameLabel_->setText(author ? author->nickname : QString());
    schoolLabel_->setText(author ? author->schoolName : QString());
    departmentLabel_->setText(author ? author->departmentName : QString());
    professionLabel_->setText(author ? author->professionName : QString());
    gradeLabel_->setText(author ? author->grade : QString());
    contentLabel_->setText(topicItem_->content);
    publishTimeLabel_->setText(topicItem_->time);

    showCounts();
    imagesCollectionView_->reloadData();
    layoutSubviews();
}

void ZTTopicItemView::bindModelWithTopicDetail(
    const std::shared_ptr<ZTTopicDetailResponse>& detail) {
    bindModelWithTopicItem(detail ? detail->mapToTopicItem() : nullptr);
}

void ZTTopicItemView::showCounts() {
    if (!topicItem_) return;
    showCount(commentButton_, kCommentName, topicItem_->commentNumber);
    showCount(likeButton_, kLikeName, topicItem_->likeNumber);
}

void ZTTopicItemView::setLiked(bool liked) {
    if (!topicItem_) return;
    topicItem_->setLiked(liked);
    likeButton_->setSelected(topicItem_->isLike);
    showCount(likeButton_, kLikeName, topicItem_->likeNumber);
}

void ZTTopicItemView::plusNumberOfComment() {
    if (!topicItem_) return;
    ++topicItem_->commentNumber;
    // Only its own title: the like title may show a count the topic does not hold
    // (setNumberOfLike).
    showCount(commentButton_, kCommentName, topicItem_->commentNumber);
}

void ZTTopicItemView::setNumberOfLike(quint64 number) {
    showCount(likeButton_, kLikeName, number);
}

void ZTTopicItemView::isLike(bool like) {
    likeButton_->setSelected(like);
}

void ZTTopicItemView::likeTapped() {
    const auto topic = topicItem_;
    if (likeClickBlock_) likeClickBlock_(this, topic, likeButton_);
    if (delegate_) delegate_->topicItemCellLikeButtonDidClickWithItemCell(this, topic, likeButton_);
}

void ZTTopicItemView::commentTapped() {
    if (commentClickBlock_) commentClickBlock_(this, topicItem_, commentButton_);
}

void ZTTopicItemView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void ZTTopicItemView::layoutSubviews() {
    rootView_->setGeometry(0, int(kPanelTop), width(), std::max(0, height() - int(kPanelTop)));
    const double leading = Constant::defaultLeading();
    const double inner = rootView_->width() - leading - Constant::defaultTraling();

    placeFitting(nickNameLabel_, kNameLeft, kAvatarTop);
    placeFitting(schoolLabel_, nickNameLabel_->geometry().right() + 1 + kGap, kAvatarTop);
    const double detailTop = kAvatarTop + kGenderSide + kGap;
    placeFitting(professionLabel_, kNameLeft, detailTop);
    placeFitting(departmentLabel_, professionLabel_->geometry().right() + 1 + kGap, detailTop);
    placeFitting(gradeLabel_, departmentLabel_->geometry().right() + 1 + kGap, detailTop);

    contentLabel_->setGeometry(QRectF(leading, kTextTop, inner, contentHeight_).toRect());
    const double gridTop = kTextTop + contentHeight_ + kGridGap;
    imagesCollectionView_->setGeometry(QRectF(leading, gridTop, inner, imagesHeight_).toRect());
    placeFitting(publishTimeLabel_, leading, gridTop + imagesHeight_ + kTimeGap);

    const double timeBottom = publishTimeLabel_->geometry().bottom() + 1;
    const double commentLeft = rootView_->width() - kButtonRightInset - kButtonWidth;
    commentButton_->setGeometry(
        QRectF(commentLeft, timeBottom - kButtonHeight, kButtonWidth, kButtonHeight).toRect());
    likeButton_->setGeometry(QRectF(commentLeft - kButtonRightInset - kButtonWidth,
                                    timeBottom - kButtonHeight, kButtonWidth, kButtonHeight)
                                 .toRect());
}

int ZTTopicItemView::numberOfItems(platform::CollectionView*, int) {
    return topicItem_ ? int(topicItem_->imagePath.size()) : 0;
}

platform::CollectionViewCell* ZTTopicItemView::cellForItem(platform::CollectionView* collectionView,
                                                           const platform::IndexPath& indexPath) {
    auto* cell = static_cast<ZTSquareTopicItemImageCell*>(
        collectionView->dequeueReusableCell(kImageCellIdentifier, indexPath));
    platform::ImageView* imageView = cell->imageView();
    imageView->setContentMode(platform::ImageView::ContentMode::AspectFill);
    // A reused cell shows only its own photo: the web image drops a late answer for the
    // address the cell showed before. The photo is decoded for the cell's size.
    platform::setImageWithURL(imageView, QUrl(topicItem_->imagePath.value(indexPath.item())),
                              Constant::loadingPlacehodlerImage(), Constant::topicItemImageSize());
    cell->setAccessibleName(kPhotoName.arg(indexPath.item() + 1));
    return cell;
}

void ZTTopicItemView::didSelectItem(platform::CollectionView*,
                                    const platform::IndexPath& indexPath) {
    if (delegate_) delegate_->topicItemCellImageDidClick(this, topicItem_, indexPath);
}
