/*
 * Runs a fixed-height footer that a ScrollView places below its content and drives through its
 * scroll and drag-end signals. It moves between idle, refreshing and no-more-data, relabels
 * itself, paints a spinner while refreshing and runs its action one event-loop turn after
 * refreshing starts. attach reserves its height in the bottom inset and detach gives it back. Taps
 * from the scroll view and presses from assistive technology both go through beginRefreshing, so
 * only idle reacts.
 */
#include "platform/ui/lists/LoadMoreFooter.h"

#include <QLabel>
#include <QPainter>
#include <QtMath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/layout/VisibleTimer.h"
#include "platform/ui/lists/ScrollView.h"

namespace platform {
namespace {
constexpr int kHeight = 44;
constexpr int kSpinnerSize = 20;

// The footer reads as a button named by its state; while it is idle its press loads more, as a
// tap does (a stop of the keyboard then).
class FooterAccessible : public ControlAccessible {
public:
    explicit FooterAccessible(LoadMoreFooter* footer)
        : ControlAccessible(footer, QAccessible::Button) {}
    static QAccessibleInterface* factory(const QString&, QObject* object) {
        auto* footer = qobject_cast<LoadMoreFooter*>(object);
        // Other objects get no interface, so the factory leaves other widgets alone.
        return footer ? new FooterAccessible(footer) : nullptr;
    }

protected:
    bool canTap() const override { return footer()->state() == LoadMoreFooter::Idle; }
    void tap() override { footer()->beginRefreshing(); }

private:
    LoadMoreFooter* footer() const { return static_cast<LoadMoreFooter*>(widget()); }
};

}  // namespace

LoadMoreFooter::LoadMoreFooter(std::function<void()> action, QWidget* parent)
    : QWidget(parent), action_(std::move(action)) {
    // The height is fixed at 44 points from the start, and attach reads it for the inset.
    resize(width(), kHeight);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    QFont f = label_->font();
    f.setPixelSize(14);
    f.setBold(true);
    label_->setFont(f);
    QPalette p = label_->palette();
    p.setColor(QPalette::WindowText, QColor(90, 90, 90));
    label_->setPalette(p);
    label_->setText(kIdleText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spin_ = new Timer(this);
    connect(spin_, &Timer::fired, this, [this] {
        // There are twelve steps, one per spoke, and each firing repaints with the next spoke
        // brightest.
        spinStep_ = (spinStep_ + 1) % 12;
        update();
    });
    runWhileVisible(spin_, this);
    installAccessibleFactory(&FooterAccessible::factory);
    // A stop in every state: the end of the list ("已经全部加载完毕") is read as it stands, and
    // Tab goes on from it past the list.
    keyboard::setReadable(this);
    setAccessibleName(kIdleText);
}

LoadMoreFooter::~LoadMoreFooter() = default;

QString LoadMoreFooter::text() const {
    return label_->text();
}

void LoadMoreFooter::attach(ScrollView* scrollView) {
    scrollView_ = scrollView;
    EdgeInsets inset = scrollView->contentInset();
    // The extra bottom inset lets the offset go far enough to show the footer below the content:
    // content 1000 high, a view 600 high and a footer 44 high give a maximum offset of 444.
    inset.bottom += height();
    scrollView->setContentInset(inset);
    connect(scrollView, &ScrollView::didScroll, this, &LoadMoreFooter::scrollViewDidScroll);
    connect(scrollView, &ScrollView::didEndDragging, this,
            &LoadMoreFooter::scrollViewDidEndDragging);
}

void LoadMoreFooter::detach() {
    if (!scrollView_) return;
    EdgeInsets inset = scrollView_->contentInset();
    // Gives back the height that attach added to the bottom inset.
    inset.bottom -= height();
    disconnect(scrollView_, nullptr, this, nullptr);
    scrollView_->setContentInset(inset);
    scrollView_ = nullptr;
}

void LoadMoreFooter::setState(State state) {
    if (state == state_) return;
    state_ = state;
    switch (state) {
        case Idle:
            label_->setText(kIdleText);
            break;
        case Refreshing:
            label_->setText(kRefreshingText);
            break;
        case NoMoreData:
            label_->setText(kNoMoreDataText);
            break;
    }
    // The accessible name follows the label text, so a screen reader reads the current state.
    setAccessibleName(label_->text());
    if (state == Refreshing) {
        // The spinner advances every 80 ms only while refreshing; stopping it leaves the other
        // states still.
        spin_->start(80);
    } else {
        spin_->stop();
    }
    // A direct call re-fits the label to the footer, since no real resize took place.
    resizeEvent(nullptr);
    update();
    if (state == Refreshing && action_) {
        dispatch::main(this, [this] {
            // The state is checked again when the deferred call runs, so a refresh ended before
            // then never runs the action.
            if (state_ == Refreshing && action_) action_();
        });
    }
}

void LoadMoreFooter::beginRefreshing() {
    if (state_ == Idle) setState(Refreshing);
}

void LoadMoreFooter::endRefreshing() {
    if (state_ == Refreshing) setState(Idle);
}

void LoadMoreFooter::endRefreshingWithNoMoreData() {
    // Unlike the other transitions, this one is taken from any state, idle included.
    setState(NoMoreData);
}

void LoadMoreFooter::resetNoMoreData() {
    if (state_ == NoMoreData) setState(Idle);
}

void LoadMoreFooter::tapped() {
    beginRefreshing();
}

void LoadMoreFooter::scrollViewDidScroll() {
    if (!scrollView_ || state_ != Idle || !automatic_ || isHidden()) return;
    const QSizeF content = scrollView_->contentSize();
    if (content.height() <= 0) return;
    const EdgeInsets inset = scrollView_->contentInset();
    // Only a list that fills its view loads by scrolling; a short one loads on a drag up or a tap.
    if (inset.top + content.height() <= scrollView_->height()) return;
    // Loads once the footer is fully in view: with content 1000 high, a view 600 high and a bottom
    // inset of 44, that is at offset 444.
    if (scrollView_->contentOffset().y() >= content.height() - scrollView_->height() + inset.bottom)
        beginRefreshing();
}

void LoadMoreFooter::scrollViewDidEndDragging() {
    if (!scrollView_ || state_ != Idle || isHidden()) return;
    const QSizeF content = scrollView_->contentSize();
    const EdgeInsets inset = scrollView_->contentInset();
    const qreal y = scrollView_->contentOffset().y();
    // This runs from didEndDragging, before the scroll view settles, so the offset is still where
    // the drag left it; a short list loads on any upward drag past its resting top.
    if (inset.top + content.height() <= scrollView_->height()) {
        if (y > -inset.top) beginRefreshing();
    } else if (y >= content.height() + inset.bottom - scrollView_->height()) {
        beginRefreshing();
    }
}

void LoadMoreFooter::resizeEvent(QResizeEvent*) {
    label_->setGeometry(rect());
}

void LoadMoreFooter::paintEvent(QPaintEvent*) {
    if (state_ != Refreshing) return;
    // A spinner of twelve spokes left of the text, the brightest spoke turning with the timer.
    const int textWidth = label_->fontMetrics().horizontalAdvance(label_->text());
    // The centre sits 10 points plus half the spinner to the left of the centred text.
    const QPointF centre(width() / 2.0 - textWidth / 2.0 - 10 - kSpinnerSize / 2.0, height() / 2.0);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        // Age counts how many steps a spoke trails the current one: age 0 is opaque and age 11
        // fades to alpha 3/14.
        const int age = (spinStep_ - i + 12) % 12;
        QColor c(90, 90, 90);
        c.setAlphaF(1.0 - age / 14.0);
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        const qreal a = qDegreesToRadians(i * 30.0);
        const QPointF dir(std::sin(a), -std::cos(a));
        // Each spoke runs from radius 5 to radius 10, turned i times 30 degrees clockwise from
        // straight up.
        p.drawLine(centre + dir * (kSpinnerSize * 0.25), centre + dir * (kSpinnerSize * 0.5));
    }
}

}  // namespace platform
