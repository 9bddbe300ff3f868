/*
 * The profile row for personal labels. It shows a title and, to its right, a left-aligned flow of
 * chips, with the row itself acting as the collection's data source and delegate. fitToChips lays
 * the chips out at a fixed width and sets the row's height from the content. When bindModel
 * changes the height, it passes the new height to delegate_ so that the stack can re-place its
 * rows. A row with no labels keeps its empty height.
 */
#include "me/ZTLabelMenuItem.h"

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "core/ui/UIViewExtension.h"
#include "me/ZTLabelItemCell.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace {
const QString kCellIdentifier = QStringLiteral("RE_USE_ITEM_CELL_ID");
// bindModel with an empty list leaves the height unchanged, so the row keeps the height it had
// before, not this one.
constexpr double kEmptyHeightPt = 100;
constexpr double kChipsTopPt = look::kNarrowInsetPt;
constexpr double kBelowChipsPt =
    look::kWideInsetPt;  // the chips end this far above the row's bottom
}  // namespace

ZTLabelMenuItem::ZTLabelMenuItem(platform::ModelList<ZTLableItem> labelItems, QWidget* parent)
    : ZTBaseMenuItem(parent),
      labelItems_(std::move(labelItems)),
      titleView_(new platform::Label(QStringLiteral("个性标签"), this)),
      labelView_(new platform::CollectionView(this)) {
    look::setBackgroundColor(this, Qt::white);
    UIViewExtension::appendSeparator(this);
    labelView_->setObjectName(QStringLiteral("labelView"));
    // The chips only show the labels: a tap on them, or between them, is a tap on the row.
    labelView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    labelView_->setBackgroundColor(Qt::transparent);
    labelView_->setFlowLayout(platform::LeftAlignedFlowLayout());
    labelView_->registerCellClass<ZTLabelItemCell>(kCellIdentifier);
    labelView_->setDataSource(this);
    labelView_->setDelegate(this);
    // Every label row gets the right arrow, made here once.
    initIndicatorView();
    setHeight(kEmptyHeightPt);
    // The constructor does not report the height: the stack reads it through height() when it
    // places the row.
    if (!labelItems_.isEmpty()) fitToChips(false);
}

void ZTLabelMenuItem::bindModel(platform::ModelList<ZTLableItem> labelItems) {
    labelItems_ = std::move(labelItems);
    labelView_->reloadData();
    if (!labelItems_.isEmpty()) fitToChips(true);
}

int ZTLabelMenuItem::chipsWidth() const {
    const int leading = int(Constant::defaultLeading());
    const int rowWidth = int(Constant::screenWidth());
    // The width comes from the screen, not from the row. For example, a screen 375 wide, leading
    // 15, a title 60 wide and trailing 10 give 375 - 15 - 60 - 15 - 10 = 275.
    return rowWidth - leading - titleView_->sizeHint().width() - leading -
           int(Constant::defaultTraling());
}

// Lays the chips out at the row's width at once and takes their height.
void ZTLabelMenuItem::fitToChips(bool report) {
    // The collection is resized before the reload so the flow wraps at its final width, and the
    // content height read next matches what layoutSubviews will show.
    labelView_->resize(chipsWidth(), labelView_->height());
    labelView_->reloadData();
    // For example, chips 80 high give a row height of 80 + kChipsTopPt + kBelowChipsPt.
    setHeight(labelView_->contentSize().height() + kChipsTopPt + kBelowChipsPt);
    if (report && delegate_) delegate_->labelMenuItemContentChange(height());
}

int ZTLabelMenuItem::numberOfItems(platform::CollectionView*, int) {
    return int(labelItems_.size());
}

platform::CollectionViewCell* ZTLabelMenuItem::cellForItem(platform::CollectionView* collectionView,
                                                           const platform::IndexPath& indexPath) {
    // The static_cast is valid because this identifier was registered with ZTLabelItemCell in the
    // constructor.
    auto* cell = static_cast<ZTLabelItemCell*>(
        collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    cell->bindModel(*labelItems_.at(indexPath.item()));
    return cell;
}

QSizeF ZTLabelMenuItem::sizeForItem(platform::CollectionView*,
                                    const platform::IndexPath& indexPath) {
    // Uses the cell's static measure, so the flow layout can size chips before any cell exists.
    return ZTLabelItemCell::sizeWithLabelItem(*labelItems_.at(indexPath.item()));
}

void ZTLabelMenuItem::layoutSubviews() {
    const int leading = int(Constant::defaultLeading());
    const int h = QWidget::height();
    const QSize title = titleView_->sizeHint();
    titleView_->setGeometry(leading, (h - title.height()) / 2, title.width(), title.height());
    // The collection reaches 10 below the row (its bottom edge is clipped by the row).
    const int left = leading + title.width() + leading;
    // The width is the same one fitToChips measured with, so the chips wrap here exactly as they
    // did when the height was set.
    labelView_->setGeometry(left, int(kChipsTopPt), chipsWidth(), h);
    // The base class places the arrow last.
    ZTBaseMenuItem::layoutSubviews();
}
