/*
 * Follows a scroll view's scroll and drag-end signals for a pull-to-refresh header: scrolling
 * updates the pull share and, during a drag, flips between idle and pulling; a release while
 * pulling begins refreshing. Refreshing adds the header's height to the top inset until the header
 * returns to idle. The action runs one event-loop turn later, and only if the header is still
 * refreshing.
 */
#include "platform/ui/lists/RefreshHeader.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/lists/ScrollView.h"

namespace platform {

RefreshHeader::RefreshHeader(QWidget* parent) : QWidget(parent) {}

RefreshHeader::~RefreshHeader() = default;

void RefreshHeader::ensurePrepared() {
    if (prepared_) return;
    // The flag is set before prepare runs, so a prepare that calls back here does not run twice.
    prepared_ = true;
    prepare();
}

void RefreshHeader::prepare() {
    // Falls back to a height of 54 when no height was set before.
    if (height() <= 0 || !testAttribute(Qt::WA_Resized)) resize(width(), 54);
}

void RefreshHeader::attach(ScrollView* scrollView) {
    ensurePrepared();
    scrollView_ = scrollView;
    connect(scrollView, &ScrollView::didScroll, this, &RefreshHeader::scrollViewDidScroll);
    connect(scrollView, &ScrollView::didEndDragging, this,
            &RefreshHeader::scrollViewDidEndDragging);
    // A header that began refreshing before attach gets its inset now.
    if (isRefreshing()) applyInset(true);
}

void RefreshHeader::detach() {
    if (!scrollView_) return;
    applyInset(false);
    disconnect(scrollView_, nullptr, this, nullptr);
    scrollView_ = nullptr;
}

void RefreshHeader::applyInset(bool on) {
    if (!scrollView_) return;
    EdgeInsets inset = scrollView_->contentInset();
    if (on && insetAdded_ == 0) {
        // The added amount is remembered, so removal takes back exactly that amount, and a second
        // add is refused while it is non-zero.
        insetAdded_ = height();
        inset.top += insetAdded_;
        scrollView_->setContentInset(inset);
        // Snaps the offset to show the whole header, unless a drag has already pulled further than
        // that.
        if (!scrollView_->isDragging() || scrollView_->contentOffset().y() > -inset.top)
            scrollView_->setContentOffset({scrollView_->contentOffset().x(), -inset.top});
    } else if (!on && insetAdded_ != 0) {
        inset.top -= insetAdded_;
        insetAdded_ = 0;
        scrollView_->setContentInset(inset);
        // During a drag, the release settles the content instead.
        if (!scrollView_->isDragging()) scrollView_->settle();
    }
}

void RefreshHeader::setState(State state) {
    if (state == state_) return;
    const State old = state_;
    state_ = state;
    if (state == Refreshing) {
        applyInset(true);
        if (action_) {
            dispatch::main(this, [this] {
                if (state_ == Refreshing && action_) action_();
            });
        }
    } else if (old == Refreshing && state == Idle) {
        // Only leaving refreshing gives the space back; going from pulling back to idle added
        // none.
        applyInset(false);
        pullingPercent_ = 0;
    }
}

void RefreshHeader::beginRefreshing() {
    pullingPercent_ = 1.0;
    setState(Refreshing);
}

void RefreshHeader::endRefreshing() {
    setState(Idle);
}

void RefreshHeader::scrollViewDidScroll() {
    if (!scrollView_ || state_ == Refreshing) return;
    const qreal baseTop = scrollView_->contentInset().top - insetAdded_;
    // Example: header 54, top inset 0, offset -60 gives pulled 60 and a share of about 1.11, so a
    // drag turns idle into pulling.
    const qreal pulled = -scrollView_->contentOffset().y() - baseTop;
    if (pulled < 0) return;  // the header is out of sight
    const qreal h = std::max(1, height());
    pullingPercent_ = pulled / h;
    if (!scrollView_->isDragging()) return;
    if (state_ == Idle && pulled > h)
        setState(Pulling);
    else if (state_ == Pulling && pulled <= h)
        setState(Idle);
}

void RefreshHeader::scrollViewDidEndDragging() {
    if (state_ == Pulling) beginRefreshing();
}

}  // namespace platform
