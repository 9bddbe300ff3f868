/*
 * Shows the data source's items one page at a time, keeping views only for the current page and
 * its neighbours and recycling the rest through a spare list. The carousel handles presses itself,
 * since pages ignore the mouse: a short press taps, a drag shifts the pages by dragDx_, and
 * release turns the page or snaps back. A timer held while the carousel is out of sight advances
 * one page per interval.
 */
#include "platform/ui/lists/CarouselView.h"

#include <QMouseEvent>
#include <QSet>

#include "platform/foundation/Clock.h"
#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/layout/VisibleTimer.h"

namespace platform {
namespace {
// Horizontal movement in points below which a press still counts as a tap.
constexpr qreal kDragSlop = 4;
// A swipe longer than this share of the width turns the page.
constexpr qreal kTurnShare = 0.25;
}  // namespace

namespace {
// A page reads as an item of the carousel: named by what it shows (or the name its data source
// gave it), else by its place; its press shows and selects it.
class PageAccessible : public ControlAccessible {
public:
    explicit PageAccessible(QWidget* page) : ControlAccessible(page, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override {
        QString name = ControlAccessible::text(t);
        // Fallback name for an unnamed page that is still laid out: its one-based position and the
        // item count.
        if (t == QAccessible::Name && name.isEmpty() && index() >= 0)
            name =
                QStringLiteral("第%1张，共%2张").arg(index() + 1).arg(carousel()->numberOfItems());
        return name;
    }

    static QAccessibleInterface* factory(const QString&, QObject* object) {
        auto* page = qobject_cast<QWidget*>(object);
        // Only a child widget of a carousel that isn't its PageControl gets this interface.
        if (!page || qobject_cast<PageControl*>(page) ||
            !qobject_cast<CarouselView*>(page->parentWidget()))
            return nullptr;
        return new PageAccessible(page);
    }

protected:
    // A page moved to the spare list has index -1 and can't be pressed.
    bool canTap() const override { return index() >= 0; }
    void tap() override { carousel()->tapItem(index()); }

private:
    CarouselView* carousel() const { return qobject_cast<CarouselView*>(widget()->parentWidget()); }
    int index() const { return carousel() ? carousel()->indexOfItemView(widget()) : -1; }
};
}  // namespace

CarouselView::CarouselView(QWidget* parent) : QWidget(parent) {
    installAccessibleFactory(&PageAccessible::factory);
    setAttribute(Qt::WA_StyledBackground, false);
    pageControl_ = new PageControl(this);
    // Hidden until reloadData finds more than one item.
    pageControl_->hide();
    timer_ = new Timer(this);
    connect(timer_, &Timer::fired, this, &CarouselView::advance);
    // Out of sight (another tab, a screen over it) the pages stay where they are.
    runWhileVisible(timer_, this);
}

CarouselView::~CarouselView() = default;

int CarouselView::wrap(int index) const {
    if (count_ <= 0) return 0;
    // Always in 0..count-1: with 5 items, -1 wraps to 4 and 7 to 2.
    return ((index % count_) + count_) % count_;
}

void CarouselView::reloadData() {
    for (QWidget* v : std::as_const(views_)) {
        v->hide();
        spare_.append(v);
    }
    views_.clear();
    count_ = dataSource_ ? std::max(0, dataSource_->numberOfItems(this)) : 0;
    // Keeps the page if it still exists: current 4 with a new count of 3 becomes 2.
    current_ = count_ ? std::min(current_, count_ - 1) : 0;
    pageControl_->setNumberOfPages(count_);
    pageControl_->setCurrentPage(current_);
    pageControl_->setVisible(count_ > 1);
    layoutPages();
    placePageControl();
    restartTimer();
}

QWidget* CarouselView::viewAt(int index) {
    if (QWidget* v = views_.value(index)) return v;
    // The last spare view is offered for reuse; a spare the data source didn't return is deleted.
    QWidget* reuse = spare_.isEmpty() ? nullptr : spare_.takeLast();
    QWidget* v = dataSource_->viewForItem(this, index, reuse);
    if (reuse && v != reuse) reuse->deleteLater();
    if (!v) v = new QWidget();
    if (v->parentWidget() != this) {
        v->setParent(this);
        // Made outside the carousel, the view may have been read as something else already.
        forgetAccessible(v);
    }
    // Pages ignore the mouse so presses and drags reach the carousel's own handlers.
    v->setAttribute(Qt::WA_TransparentForMouseEvents);
    keyboard::setReachable(v);
    views_.insert(index, v);
    return v;
}

void CarouselView::layoutPages() {
    if (count_ == 0 || !dataSource_) return;
    // The page shown and its neighbours on either side (the same page when there is only one).
    QMap<int, int> places;  // index -> position relative to the current page
    places.insert(current_, 0);
    // With 2 items both neighbours are the same page, so it is placed once, after the current one.
    if (count_ > 1) {
        places.insert(wrap(current_ + 1), 1);
        if (!places.contains(wrap(current_ - 1))) places.insert(wrap(current_ - 1), -1);
    }
    for (auto it = views_.begin(); it != views_.end();) {
        if (!places.contains(it.key())) {
            it.value()->hide();
            spare_.append(it.value());
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = places.begin(); it != places.end(); ++it) {
        QWidget* v = viewAt(it.key());
        // Each page sits one width from its neighbour, shifted by the drag: at width 300 a drag of
        // -60 puts the current page at -60 and the next at 240.
        v->setGeometry(int(std::round(it.value() * width() + dragDx_)), 0, width(), height());
        v->show();
    }
    // Pages shown above may stack over the page control, so it is raised again.
    pageControl_->raise();
}

void CarouselView::placePageControl() {
    const qreal w = PageControl::widthForNumberOfPages(count_);
    // Centred by default; a left or right alignment replaces x with the margin, and any alignment
    // without top puts the control at the bottom.
    qreal x = (width() - w) / 2;
    if (pcAlignment_ & Qt::AlignLeft) x = pcMargin_;
    if (pcAlignment_ & Qt::AlignRight) x = width() - w - pcMargin_;
    const qreal y = (pcAlignment_ & Qt::AlignTop) ? pcMargin_ : height() - pcHeight_ - pcMargin_;
    pageControl_->setGeometry(QRectF(x, y, w, pcHeight_).toRect());
}

void CarouselView::setPageControlAlignment(Qt::Alignment alignment) {
    pcAlignment_ = alignment;
    placePageControl();
}

void CarouselView::setPageControlHeight(qreal height) {
    pcHeight_ = height;
    placePageControl();
}

void CarouselView::setPageControlMargin(qreal margin) {
    pcMargin_ = margin;
    placePageControl();
}

int CarouselView::indexOfItemView(const QWidget* view) const {
    for (auto it = views_.cbegin(); it != views_.cend(); ++it)
        if (it.value() == view) return it.key();
    return -1;
}

void CarouselView::tapItem(int index) {
    if (count_ == 0) return;
    scrollToItem(index);
    // The delegate gets the wrapped index, which may differ from the one tapped.
    if (delegate_) delegate_->didSelectItem(this, current_);
}

void CarouselView::scrollToItem(int index) {
    if (count_ == 0) return;
    const int target = wrap(index);
    dragDx_ = 0;
    if (target != current_) {
        current_ = target;
        pageControl_->setCurrentPage(current_);
        layoutPages();
        // The signal and the delegate call come only when the page actually changes.
        emit currentIndexChanged(current_);
        if (delegate_) delegate_->didScrollToItem(this, current_);
    } else {
        layoutPages();
    }
}

void CarouselView::setAutoScrollInterval(qreal seconds) {
    // A negative interval becomes 0, which turns auto-scrolling off.
    interval_ = std::max<qreal>(0, seconds);
    restartTimer();
}

bool CarouselView::isAutoScrolling() const {
    return timer_->isActive();
}

void CarouselView::restartTimer() {
    timer_->stop();
    // Each restart waits a full interval, so 2.5 seconds becomes 2500 ms; a single item never
    // scrolls.
    if (interval_ > 0 && count_ > 1) timer_->start(qint64(interval_ * 1000));
}

void CarouselView::advance() {
    // A finger on the carousel holds the page it pressed, moving or not; so does the focus on a
    // page, which a student reads (or turns by keys).
    if (tracking_ || dragging_ || count_ < 2) return;
    if (QWidget* focused = window()->focusWidget(); focused && isAncestorOf(focused)) return;
    scrollToItem(current_ + 1);
}

void CarouselView::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    QWidget* focused = window()->focusWidget();
    // Arrow keys turn the page only while focus is inside the carousel; other keys go on to
    // QWidget.
    if (!step || count_ < 2 || !focused || !isAncestorOf(focused))
        return QWidget::keyPressEvent(event);
    scrollToItem(current_ + step);
    // Focus moves to the new page, so the next arrow key still reaches the carousel.
    if (QWidget* page = itemView(current_)) page->setFocus(Qt::OtherFocusReason);
    event->accept();
}

void CarouselView::resizeEvent(QResizeEvent*) {
    layoutPages();
    placePageControl();
}

void CarouselView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    tracking_ = true;
    dragging_ = false;
    pressX_ = event->globalPosition().x();
    event->accept();
}

void CarouselView::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) return QWidget::mouseMoveEvent(event);
    const qreal dx = event->globalPosition().x() - pressX_;
    if (!dragging_ && std::abs(dx) < kDragSlop) return;
    // Auto-scrolling stops for the drag; release restarts it with a whole interval.
    if (!dragging_) timer_->stop();
    dragging_ = true;
    // With a single item nothing moves, but the press is still a drag, not a tap.
    if (count_ > 1) {
        dragDx_ = std::clamp(dx, -qreal(width()), qreal(width()));
        layoutPages();
    }
    event->accept();
}

void CarouselView::mouseReleaseEvent(QMouseEvent* event) {
    if (!tracking_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    tracking_ = false;
    event->accept();
    if (!dragging_) {
        tapItem(current_);
        return;
    }
    dragging_ = false;
    const qreal dx = dragDx_;
    dragDx_ = 0;
    // A quarter of the width turns the page: at width 320, a drag of 80 or more to the left shows
    // the next page, one to the right shows the previous, and shorter drags snap back.
    if (dx <= -width() * kTurnShare)
        scrollToItem(current_ + 1);
    else if (dx >= width() * kTurnShare)
        scrollToItem(current_ - 1);
    else
        layoutPages();
    restartTimer();
}

}  // namespace platform
