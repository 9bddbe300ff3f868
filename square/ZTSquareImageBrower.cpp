/*
 * Shows the chosen photos as a black, full-view pager. pop() builds the horizontal paging list
 * through imageBrower(), adds page dots only when there are two or more photos, scrolls to the
 * opening photo and makes a tap on the pager call dismiss(). The pager takes its pages from the
 * browser's own copy of the list. Each page reports a delete tap here with its row. That photo is
 * removed from the copy, the pager and dots are refreshed, and the delegate hears the same index.
 * dismiss() schedules the browser's own deletion, so nothing should use it afterwards.
 */
#include "square/ZTSquareImageBrower.h"

#include "core/ui/Look.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/gestures/TapGesture.h"

namespace {
// Height of the dots strip, whose bottom sits kDotsBottom above the view's bottom edge.
constexpr int kDotsHeight = 37;
}

ZTSquareImageBrower::ZTSquareImageBrower(const QRect& frame, const QList<ZTFetchImage>& imagePaths,
                                         qint64 openIndex, QWidget* parent)
    : QWidget(parent), images_(imagePaths), index_(openIndex) {
    setObjectName(QStringLiteral("squareImageBrower"));
    setGeometry(frame);
    look::setBackgroundColor(this, Qt::black);
}

void ZTSquareImageBrower::setDelegate(ZTSquareImageBrowerDelegate* delegate) {
    delegate_ = delegate;
}

ZTSquareImageBrowerDelegate* ZTSquareImageBrower::delegate() const {
    return delegate_.get();
}

// The pager is made on first use. Each page is as large as the view at that moment. With paging on
// and both spacings at zero, one swipe moves exactly one photo.
platform::CollectionView* ZTSquareImageBrower::imageBrower() {
    if (imageBrower_) return imageBrower_;
    platform::FlowLayout layout;
    layout.scrollDirection = platform::FlowLayout::ScrollDirection::Horizontal;
    layout.itemSize = size();
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    imageBrower_ = new platform::CollectionView(this);
    imageBrower_->setObjectName(QStringLiteral("squareImagePager"));
    imageBrower_->setGeometry(rect());
    imageBrower_->setBackgroundColor(Qt::transparent);
    imageBrower_->setPagingEnabled(true);
    imageBrower_->setBounces(false);
    imageBrower_->registerCellClass<ZTSquareImageBrowerCell>(kCellIdentifier);
    imageBrower_->setFlowLayout(layout);
    imageBrower_->setDataSource(this);
    imageBrower_->show();
    return imageBrower_;
}

void ZTSquareImageBrower::placeDots() {
    // The dots are as wide as their pages need, plus 16, and are centred. For example, if the page
    // control reports 44 and the view is 375 wide, w is 60 and x is (375 - 60) / 2 = 157.
    const int w = int(platform::PageControl::widthForNumberOfPages(int(images_.size()))) + 16;
    pageControler_->setGeometry((width() - w) / 2, height() - kDotsBottom - kDotsHeight, w,
                                kDotsHeight);
}

void ZTSquareImageBrower::pop() {
    imageBrower()->reloadData();
    // With a single photo no dots are made, so pageControler_ stays null and every later use
    // checks it first.
    if (images_.size() >= 2) {
        pageControler_ = new platform::PageControl(this);
        pageControler_->setObjectName(QStringLiteral("squarePageDots"));
        pageControler_->setNumberOfPages(int(images_.size()));
        pageControler_->setCurrentPage(int(index_));
        placeDots();
        pageControler_->show();
        pageControler_->raise();
    }
    imageBrower_->scrollToItem({0, int(index_)});
    // The pager covers the whole view, so it is the one that feels the tap; the delete buttons
    // take their own taps.
    imageBrower_->setAccessibleName(QStringLiteral("关闭预览"));
    platform::TapGesture::onTap(imageBrower_, this, [this] { dismiss(); });
    show();
    raise();
}

void ZTSquareImageBrower::dismiss() {
    if (imageBrower_) {
        imageBrower_->hide();
        imageBrower_->deleteLater();
        imageBrower_ = nullptr;
    }
    hide();
    deleteLater();
}

int ZTSquareImageBrower::numberOfItems(platform::CollectionView*, int) {
    return int(images_.size());
}

platform::CollectionViewCell* ZTSquareImageBrower::cellForItem(
    platform::CollectionView* collectionView, const platform::IndexPath& indexPath) {
    // The dots follow the page most recently made ready for display.
    if (pageControler_) pageControler_->setCurrentPage(indexPath.item());
    auto* cell = static_cast<ZTSquareImageBrowerCell*>(
        collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    cell->setDelegate(this);
    // The photo arrives through a handler, which sets it on the page it was asked for.
    images_.value(indexPath.item()).sourceImageWithHandler([cell](const platform::Image& image) {
        cell->imageView()->setImage(image);
    });
    // Set on every dequeue because pages are reused and may carry an earlier setting.
    cell->deleteButton()->setVisible(deleteable_);
    cell->setIndexPath(indexPath);
    return cell;
}

void ZTSquareImageBrower::squareImageBrowerCellDeleteButtonClickWithIndexPath(qint64 row) {
    // Rows outside the current list are ignored.
    if (row < 0 || row >= images_.size()) return;
    images_.removeAt(row);
    if (images_.isEmpty()) {
        // The last photo went: the preview closes, and the opener still hears of it.
        ZTSquareImageBrowerDelegate* d = delegate();
        dismiss();
        if (d) d->squareImageBrowerDeleteButtionClickWithIndex(row);
        return;
    }
    // Example: with three photos, deleting row 1 leaves two. The pager reloads, the dots drop to
    // two pages and are centred again for their new width, and the delegate is told index 1.
    imageBrower_->reloadData();
    // Without moving, unless the page shown is gone: then the new last page.
    imageBrower_->settle();
    if (pageControler_) {
        pageControler_->setNumberOfPages(int(images_.size()));
        placeDots();
    }
    if (ZTSquareImageBrowerDelegate* d = delegate())
        d->squareImageBrowerDeleteButtionClickWithIndex(row);
}
