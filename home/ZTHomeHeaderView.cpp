/*
 * Lays out the Home list's header by hand: the carousel on top at its fixed height, the link grid
 * below it, the white heading band at the bottom and a separator line over the band's lower edge.
 * The view is data source and delegate of both the carousel and the grid, reading slide_ and
 * extensionItems_, and it forwards taps to its delegate with the item and its index. The link
 * count sets the height through heightForItemCount. Each resize lays out the children again and
 * emits heightChanged.
 */
#include "home/ZTHomeHeaderView.h"

#include <cmath>

#include "core/Constant.h"
#include "core/model/ZTSlide.h"
#include "core/ui/Look.h"
#include "core/ui/ZTCarouselView.h"
#include "home/ZTContentTaps.h"
#include "home/ZTHomeExtentionItemCellCollectionViewCell.h"
#include "home/ZTHomeHeaderViewDelegate.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace {
// Below the grid: 15 points of grey, then the heading. The grid's share of the height rule is
// 130, five points less than the carousel, so its last row reaches 5 points under its bottom.
constexpr int kGridBottomGapPt = 57;
constexpr int kHeightRuleTopPt = 130;
}  // namespace

ZTHomeHeaderView* ZTHomeHeaderView::headerView() {
    // The header starts as tall as one link row, heightForItemCount(1), before any link has
    // arrived.
    return new ZTHomeHeaderView(QRect(0, 0, int(Constant::screenWidth()), heightForItemCount(1)));
}

int ZTHomeHeaderView::heightForItemCount(int n) {
    // The rows are n / 4 rounded up: 5 links give ceil(1.25) = 2 rows, so 224 + 130 + the inset +
    // 42; 0 links give no rows.
    const int rows = int(std::ceil(n * 0.25));
    return int(kItemHeight) * rows + kHeightRuleTopPt + look::kInsetPt + int(kHeadingHeight);
}

ZTHomeHeaderView::ZTHomeHeaderView(const QRect& frame, QWidget* parent)
    : QWidget(parent),
      carouselView_(ZTCarouselView::defaultConfigCarouselView()),
      extensionItemView_(new platform::CollectionView(this)),
      sectionTitle_(new QWidget(this)),
      sectionTitleLabel_(new platform::Label(QStringLiteral("校园新闻"), sectionTitle_)),
      seperator_(new QWidget(this)) {
    setObjectName(QStringLiteral("ZTHomeHeaderView"));
    setGeometry(frame);
    platform::setBackgroundColor(this, Constant::grayColor());

    // The carousel is made without a parent in the initialiser list and is adopted here.
    carouselView_->setParent(this);
    carouselView_->setObjectName(QStringLiteral("carouselView"));
    carouselView_->setDataSource(this);
    carouselView_->setDelegate(this);

    extensionItemView_->setObjectName(QStringLiteral("extensionItemView"));
    extensionItemView_->setBackgroundColor(Qt::white);
    extensionItemView_->setFlowLayout(ZTHomeExtentionItemCellCollectionViewCell::gridLayout());
    extensionItemView_->registerCellClass<ZTHomeExtentionItemCellCollectionViewCell>(
        kItemCellIdentifier);
    extensionItemView_->setDataSource(this);
    extensionItemView_->setDelegate(this);

    platform::setBackgroundColor(sectionTitle_, Qt::white);
    sectionTitleLabel_->setObjectName(QStringLiteral("sectionTitleLabel"));
    sectionTitleLabel_->setTextColor(Constant::themeColor());
    sectionTitleLabel_->setFont(platform::systemFont(look::kTitleFontPt));
    seperator_->setObjectName(QStringLiteral("seperator"));
    platform::setBackgroundColor(seperator_, Constant::grayColor());
}

void ZTHomeHeaderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int carousel = int(kCarouselHeight);
    const int heading = int(kHeadingHeight);
    carouselView_->setGeometry(0, 0, w, carousel);
    // The grid fills the space between the carousel and the bottom gap; std::max keeps its height
    // from going negative when the header is shorter than the carousel plus the gap.
    extensionItemView_->setGeometry(0, carousel, w, std::max(0, h - kGridBottomGapPt - carousel));
    sectionTitle_->setGeometry(0, h - heading, w, heading);
    sectionTitleLabel_->setGeometry(look::kNarrowInsetPt, 0, w - 2 * look::kNarrowInsetPt, heading);
    seperator_->setGeometry(0, h - look::kSeparatorPt, w, look::kSeparatorPt);
    // The separator overlaps the heading band, and raise keeps it drawn on top whatever the
    // children's stacking order.
    seperator_->raise();
    // The signal is emitted only after the children are placed, so the list takes a header that is
    // already laid out.
    emit heightChanged(h);
}

void ZTHomeHeaderView::updateSlide(const std::shared_ptr<ZTSlide>& slide) {
    slide_ = slide;
    // reloadData asks numberOfItems again, and a null slide then gives zero slides.
    carouselView_->reloadData();
}

void ZTHomeHeaderView::reloadExtensionData() {
    // Only the height is recomputed; position and width come from targetGeometry.
    QRect frame = platform::targetGeometry(this);
    frame.setHeight(heightForItemCount(int(extensionItems_.size())));
    // The grid reloads in the completion callback, so new rows are never drawn into a grid still
    // too short for them.
    platform::animateGeometry(this, frame, kResizeMs, [this] { extensionItemView_->reloadData(); });
}

// ---- carousel --------------------------------------------------------------------------------

int ZTHomeHeaderView::numberOfItems(platform::CarouselView*) {
    return slide_ ? int(slide_->items.size()) : 0;
}

QWidget* ZTHomeHeaderView::viewForItem(platform::CarouselView*, int index, QWidget* reusing) {
    // slide_ is read without a check: only an index below numberOfItems is valid, and
    // numberOfItems is zero while slide_ is null.
    return ZTContentTaps::slideView(reusing, slide_->items.at(index)->imagePath);
}

void ZTHomeHeaderView::didSelectItem(platform::CarouselView*, int index) {
    // The checks drop a tap that comes without a delegate, without slides, or with an index past
    // the current slides.
    if (delegate_ && slide_ && index >= 0 && index < slide_->items.size())
        delegate_->homeHeaderViewSlideItemClick(slide_->items.at(index), index);
}

// ---- grid ------------------------------------------------------------------------------------

int ZTHomeHeaderView::numberOfItems(platform::CollectionView*, int) {
    return int(extensionItems_.size());
}

platform::CollectionViewCell* ZTHomeHeaderView::cellForItem(platform::CollectionView* grid,
                                                            const platform::IndexPath& indexPath) {
    auto* cell = static_cast<ZTHomeExtentionItemCellCollectionViewCell*>(
        grid->dequeueReusableCell(kItemCellIdentifier, indexPath));
    // at() takes the cell's item index within the single section.
    const auto& item = extensionItems_.at(indexPath.item());
    // The icon's address is used as the server wrote it.
    platform::setImageWithURL(cell->iconImageView(), QUrl(item->imagePath));
    // Setting the title again on every dequeue replaces whatever a reused cell showed before.
    cell->titleLabel()->setText(item->name);
    return cell;
}

QSizeF ZTHomeHeaderView::sizeForItem(platform::CollectionView*, const platform::IndexPath&) {
    return ZTHomeExtentionItemCellCollectionViewCell::size();
}

void ZTHomeHeaderView::didSelectItem(platform::CollectionView*,
                                     const platform::IndexPath& indexPath) {
    const int i = indexPath.item();
    // The bounds check drops a tap on an index the current list no longer has.
    if (delegate_ && i >= 0 && i < extensionItems_.size())
        delegate_->homeHeaderViewItemClick(extensionItems_.at(i), i);
}
