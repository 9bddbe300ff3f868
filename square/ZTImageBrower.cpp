/*
 * Shows photos full screen in a horizontal paging scroll view whose content is one screen width
 * per photo, with page dots over its bottom edge. viewDidLoad builds the pager and the dots, fills
 * pages_ with one null slot per photo, then lets showPagesAround create the pages near the open
 * photo. Each scroll calls showPagesAround again, so pages are made and deleted as the pager
 * moves. When the pager comes to rest, the dots follow it. A page's single tap reaches
 * presentLastViewController through the delegate, which dismisses the viewer.
 */
#include "square/ZTImageBrower.h"

#include <cmath>
#include <cstdlib>

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "platform/foundation/Memory.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "square/QVPhotoBrowserView.h"

ZTImageBrower::ZTImageBrower(const QStringList& imagePaths,
                             const platform::IndexPath& openIndexPath, QObject* parent)
    : platform::ViewController(parent), images_(imagePaths), currentIndexpath_(openIndexPath) {}

ZTImageBrower::~ZTImageBrower() {
    // The pages hold the largest pictures the application shows: once they have gone with the
    // view, what they freed goes back to the system.
    platform::memory::giveBackFreed();
}

platform::ScrollView* ZTImageBrower::mainScrollView() {
    // Made once; later calls return the same pager.
    if (mainScrollView_) return mainScrollView_;
    const double w = Constant::screenWidth();
    const double h = Constant::screenHeight();
    mainScrollView_ = new platform::ScrollView(view());
    mainScrollView_->setObjectName(QStringLiteral("photoPager"));
    mainScrollView_->setGeometry(QRectF(0, 0, w, h).toRect());
    // With 3 photos at width 375 the content is 1125 wide. Opening at row 2 starts the offset at
    // 750.
    mainScrollView_->setContentSize(QSizeF(w * images_.size(), h));
    mainScrollView_->setContentOffset(QPointF(w * currentIndexpath_.row, 0));
    mainScrollView_->setPagingEnabled(true);
    mainScrollView_->setBounces(false);
    connect(mainScrollView_, &platform::ScrollView::didEndDecelerating, this,
            &ZTImageBrower::scrollViewDidEndDecelerating);
    return mainScrollView_;
}

platform::PageControl* ZTImageBrower::pageControl() {
    if (pageControl_) return pageControl_;
    pageControl_ = new platform::PageControl(view());
    pageControl_->setObjectName(QStringLiteral("photoPageDots"));
    pageControl_->setNumberOfPages(int(images_.size()));
    // Dots are hidden only for exactly one photo.
    pageControl_->setHidden(images_.size() == 1);
    pageControl_->setPageIndicatorColor(Qt::white);
    pageControl_->setCurrentPageIndicatorColor(Qt::red);
    pageControl_->setCurrentPage(currentIndexpath_.row);
    return pageControl_;
}

void ZTImageBrower::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    look::setBackgroundColor(view(), Qt::black);

    mainScrollView();
    const double w = Constant::screenWidth();
    const double h = Constant::screenHeight();
    pageControl()->setGeometry(QRectF(0, h - kDotsBottom - kDotsHeight, w, kDotsHeight).toRect());
    // The pager was created first as a sibling, so the dots must be raised to draw above it.
    pageControl_->raise();

    // Must come before showPagesAround, which indexes every slot.
    pages_ = QList<QVPhotoBrowserView*>(images_.size(), nullptr);
    showPagesAround(currentIndexpath_.row);
    connect(mainScrollView_, &platform::ScrollView::didScroll, this, [this](QPointF offset) {
        const double width = Constant::screenWidth();
        // lround picks the nearest page at width 375: offset 560 gives 1.49, so page 1; offset 570
        // gives 1.52, so page 2. The width check avoids dividing by zero.
        if (width > 0) showPagesAround(int(std::lround(offset.x() / width)));
    });
}

void ZTImageBrower::showPagesAround(int index) {
    const double w = Constant::screenWidth();
    const double h = Constant::screenHeight();
    for (int i = 0; i < pages_.size(); ++i) {
        // Index 0 keeps pages 0 and 1; index 5 keeps pages 4, 5 and 6.
        const bool wanted = std::abs(i - index) <= 1;
        if (!wanted && pages_[i]) {
            delete pages_[i];
            pages_[i] = nullptr;
        } else if (wanted && !pages_[i]) {
            // Each page sits at i times the width in the pager's content, so paging offsets line
            // up with pages.
            auto* page = new QVPhotoBrowserView(QRectF(i * w, 0, w, h).toRect(),
                                                mainScrollView_->contentView());
            page->setMyDelegate(this);
            // Which photo it is, read with it as the arrows turn the pages.
            page->scrollview()->setAccessibleDescription(
                QStringLiteral("%1/%2").arg(i + 1).arg(pages_.size()));
            page->setImageWithURL(images_[i], Constant::loadingPlacehodlerImage());
            page->show();
            pages_[i] = page;
        }
    }
}

void ZTImageBrower::presentLastViewController() {
    dismissViewController(true);
}

void ZTImageBrower::scrollViewDidEndDecelerating() {
    const double w = Constant::screenWidth();
    if (w > 0)
        pageControl()->setCurrentPage(int(std::floor(mainScrollView_->contentOffset().x() / w)));
    for (QVPhotoBrowserView* page : std::as_const(pages_)) {
        // Every existing page is reset, including the one in sight.
        if (page) page->scrollview()->setZoomScale(1.0);
    }
}
