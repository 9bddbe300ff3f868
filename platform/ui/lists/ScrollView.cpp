/*
 * Moves a content view under a fixed widget: the offset, content size and insets together place
 * the content view, the header, the footer and the placeholder, and every offset change emits
 * didScroll, which an attached header and footer follow. A mouse press, move and release make
 * either a tap or a drag. A drag sets the offset from where it stood at the press and, on release,
 * either settles inside the resting range or jumps to a page. The wheel and the arrow keys set the
 * offset directly.
 */
#include "platform/ui/lists/ScrollView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/lists/EmptyDataSet.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/RefreshHeader.h"

namespace platform {
namespace {
// A press that moves less than this is a tap, not a drag.
constexpr qreal kDragSlop = 4.0;
// Points the content moves for one notch of the wheel.
constexpr qreal kWheelStep = 40.0;
// A paging drag longer than this share of a page turns it.
constexpr qreal kPageTurnShare = 0.2;

// The page a paging drag comes to rest on, along one axis.
qreal restingPage(qreal now, qreal from, qreal page, qreal maxOffset) {
    if (page <= 0) return 0;
    // This is the page the move started from; rounding keeps a start between pages on its nearest
    // page.
    qreal index = std::round(from / page);
    const qreal moved = now - from;
    if (moved > page * kPageTurnShare) ++index;
    if (moved < -page * kPageTurnShare) --index;
    // Example: page 400, from 400, now 500: the move of 100 passes 80, so index 1 becomes 2; with
    // maxOffset 800 the last index is 2, so the content rests at 800.
    const qreal last = std::max<qreal>(0, std::round(maxOffset / page));
    return std::clamp(index, 0.0, last) * page;
}
}  // namespace

ScrollView::ScrollView(QWidget* parent) : QWidget(parent) {
    contentView_ = new QWidget(this);
    contentView_->setObjectName("contentView");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
}

ScrollView::~ScrollView() = default;

qreal ScrollView::maxOffsetY() const {
    // Content shorter than the view rests at the top: a height of 300 in a 500-high view with no
    // insets gives -200, raised to minOffsetY 0.
    return std::max(minOffsetY(), contentSize_.height() + inset_.bottom - height());
}

qreal ScrollView::maxOffsetX() const {
    return std::max(-inset_.left, contentSize_.width() + inset_.right - width());
}

bool ScrollView::widerThanView() const {
    return contentSize_.width() + inset_.left + inset_.right > width();
}

bool ScrollView::takesSidewaysDrag() const {
    return scrollEnabled_ && widerThanView();
}

void ScrollView::setContentOffset(QPointF offset) {
    // An unchanged offset neither relays the content nor emits didScroll.
    if (offset == offset_) return;
    offset_ = offset;
    layoutContent();
    emit didScroll(offset_);
}

void ScrollView::shiftContentOffset(QPointF delta) {
    // The press offset moves too, since a drag computes its offset from it.
    pressOffset_ += delta;
    setContentOffset(offset_ + delta);
}

void ScrollView::setContentSize(QSizeF size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    layoutContent();
    emit contentSizeChanged(size);
}

void ScrollView::setContentInset(EdgeInsets inset) {
    if (inset == inset_) return;
    inset_ = inset;
    layoutContent();
    emit contentInsetChanged();
}

void ScrollView::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // An invalid or fully transparent colour leaves the background unpainted, and backgroundColor
    // then reports transparent.
    setAutoFillBackground(color.isValid() && color.alpha() > 0);
}

QColor ScrollView::backgroundColor() const {
    return autoFillBackground() ? palette().color(QPalette::Window) : QColor(Qt::transparent);
}

void ScrollView::settle() {
    QPointF o = offset_;
    o.setY(std::clamp(o.y(), minOffsetY(), maxOffsetY()));
    o.setX(std::clamp(o.x(), -inset_.left, maxOffsetX()));
    setContentOffset(o);
}

void ScrollView::scrollRectToVisible(const QRectF& rect) {
    QPointF o = contentOffset();
    // When the rectangle is wider than the view, its left edge wins; likewise, vertically its top
    // edge wins.
    if (rect.left() < o.x())
        o.setX(rect.left());
    else if (rect.right() > o.x() + width())
        o.setX(rect.right() - width());
    if (rect.top() < o.y())
        o.setY(rect.top());
    else if (rect.bottom() > o.y() + height())
        o.setY(rect.bottom() - height());
    setContentOffset(o);
}

void ScrollView::scrollToTop() {
    setContentOffset({offset_.x(), minOffsetY()});
}

void ScrollView::setRefreshHeader(RefreshHeader* header) {
    if (header_ == header) return;
    if (header_) {
        // Detaching first removes the inset and signal connections the old header made, before it
        // is deleted on a later turn.
        header_->detach();
        header_->deleteLater();
    }
    header_ = header;
    if (header_) {
        header_->setParent(this);
        header_->attach(this);
        header_->show();
    }
    layoutContent();
}

void ScrollView::setLoadMoreFooter(LoadMoreFooter* footer) {
    if (footer_ == footer) return;
    if (footer_) {
        footer_->detach();
        footer_->deleteLater();
    }
    footer_ = footer;
    if (footer_) {
        footer_->setParent(this);
        footer_->attach(this);
        footer_->show();
    }
    layoutContent();
}

void ScrollView::setEmptyDataSetSource(EmptyDataSetSource* source) {
    emptySource_ = source;
}

EmptyDataSetSource* ScrollView::emptyDataSetSource() const {
    return emptySource_.get();
}

void ScrollView::reloadEmptyDataSet(int itemCount) {
    // Nothing is shown without a source or while there are items, and the source's own check has
    // the last word.
    const bool show =
        emptySource_ && itemCount == 0 && emptySource_->emptyDataSetShouldDisplay(this);
    if (!show) {
        if (emptyView_) emptyView_->hide();
        return;
    }
    if (!emptyView_) emptyView_ = new EmptyDataSetView(this);
    emptyView_->setContent(emptySource_->imageForEmptyDataSet(this),
                           emptySource_->titleForEmptyDataSet(this),
                           emptySource_->descriptionForEmptyDataSet(this));
    // The placeholder is shown before placing, since placeControls skips a hidden one, and it is
    // raised over the content.
    emptyView_->show();
    emptyView_->raise();
    placeControls();
}

void ScrollView::layoutContent() {
    // The content view moves opposite to the offset and is never narrower than the view.
    contentView_->setGeometry(QRectF(-offset_.x(), -offset_.y(),
                                     std::max<qreal>(contentSize_.width(), width()),
                                     contentSize_.height())
                                  .toRect());
    placeControls();
}

void ScrollView::placeControls() {
    if (header_) {
        const int h = header_->height();
        // The header's bottom edge meets the content's top: at offset -54, a 54-high header sits
        // at y 0.
        header_->setGeometry(0, int(std::round(-offset_.y() - h)), width(), h);
    }
    if (footer_) {
        const int h = footer_->height();
        footer_->setGeometry(0, int(std::round(contentSize_.height() - offset_.y())), width(), h);
    }
    // Shown, though perhaps not yet on screen (a list filled before its screen is in sight).
    if (emptyView_ && !emptyView_->isHidden()) {
        emptyView_->setGeometry(0, 0, width(), height());
    }
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    tracking_ = true;
    dragging_ = false;
    pressGlobal_ = event->globalPosition();
    // Every move applies its full distance from the press to this base offset.
    pressOffset_ = offset_;
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) return QWidget::mouseMoveEvent(event);
    const QPointF delta = event->globalPosition() - pressGlobal_;
    if (!dragging_) {
        // Until the pointer has moved 4 points the press may still be a tap; after that the whole
        // distance from the press is applied, so the content catches up those points at once.
        if (!scrollEnabled_ || std::hypot(delta.x(), delta.y()) < kDragSlop) return;
        dragging_ = true;
        emit willBeginDragging();
    }
    QPointF o = pressOffset_;
    // The content moves vertically when it is taller than the view with its insets, or always when
    // vertical bounce is asked for.
    const bool canScrollY =
        alwaysBounceVertical_ || contentSize_.height() + inset_.top + inset_.bottom > height();
    if (canScrollY) o.setY(pressOffset_.y() - delta.y());
    if (widerThanView()) o.setX(pressOffset_.x() - delta.x());
    // Without bounce, the offset cannot leave the resting range even in the middle of a drag.
    if (!bounces_) {
        o.setY(std::clamp(o.y(), minOffsetY(), maxOffsetY()));
        o.setX(std::clamp(o.x(), -inset_.left, maxOffsetX()));
    }
    setContentOffset(o);
    event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!tracking_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    tracking_ = false;
    event->accept();
    if (dragging_) {
        dragging_ = false;
        // didEndDragging goes out before settling, so a refresh header can add its inset first and
        // the content settles around it.
        emit didEndDragging();
        if (pagingEnabled_)
            setContentOffset(pageFor(pressOffset_, offset_));
        else
            settle();
        emit didEndDecelerating();
        return;
    }
    const QPointF p = event->position();
    // The footer's geometry and the release position are both in this view's coordinates, so a tap
    // on a shown footer goes to the footer and not to tapAt.
    if (footer_ && !footer_->isHidden() && footer_->geometry().contains(p.toPoint())) {
        footer_->tapped();
        return;
    }
    tapAt(p + offset_);
}

QPointF ScrollView::pageFor(QPointF from, QPointF now) const {
    return QPointF(restingPage(now.x(), from.x(), width(), maxOffsetX()),
                   restingPage(now.y(), from.y(), height(), maxOffsetY() - minOffsetY()));
}

bool ScrollView::focusBeyond(QWidget*, bool) {
    return false;
}

void ScrollView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!pagingEnabled_ || !scrollEnabled_ || (key != Qt::Key_Left && key != Qt::Key_Right))
        return QWidget::keyPressEvent(event);
    event->accept();
    // A full page width always passes the fifth of a page that is needed, so exactly one page
    // turns unless the view is at an end.
    const QPointF turned = offset_ + QPointF(key == Qt::Key_Right ? width() : -width(), 0);
    const QPointF to = pageFor(offset_, turned);
    // At the first or the last page nothing moves and no signal is sent.
    if (to == offset_) return;
    // Checked before moving, since the move takes the focused page out of view.
    const bool focusedWithin = keyboard::focusedWithin(this, [](QWidget*) { return true; });
    setContentOffset(to);
    emit didEndDecelerating();
    if (focusedWithin) {
        // Focus goes to the first widget that keyboard::chain returns for this view.
        if (QWidget* first = keyboard::chain(this).value(0)) first->setFocus(Qt::OtherFocusReason);
    }
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!scrollEnabled_) return QWidget::wheelEvent(event);
    const QPoint steps = event->angleDelta();
    if (pagingEnabled_) {
        if (steps.x() == 0) return QWidget::wheelEvent(event);
        // A positive horizontal delta turns back one page, and a negative one turns forward.
        const QPointF turned = offset_ - QPointF(steps.x() > 0 ? width() : -width(), 0);
        setContentOffset(pageFor(offset_, turned));
        emit didEndDecelerating();
        event->accept();
        return;
    }
    QPointF o = offset_;
    // angleDelta counts 120 per standard notch, so a notch of -120 moves the offset down by 40
    // points; wheel scrolling always stays inside the resting range.
    o.setY(std::clamp(o.y() - steps.y() / 120.0 * kWheelStep, minOffsetY(), maxOffsetY()));
    if (steps.x())
        o.setX(std::clamp(o.x() - steps.x() / 120.0 * kWheelStep, -inset_.left, maxOffsetX()));
    setContentOffset(o);
    event->accept();
}

}  // namespace platform
