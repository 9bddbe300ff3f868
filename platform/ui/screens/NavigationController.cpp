/*
 * Keeps a stack of screens as child view controllers and shows the top one's view in a stacked
 * widget under a NavigationBar, both made in loadView. Push, pop and pop-to first edit stack_.
 * Once the view is loaded they hand over to replaceTop, which brackets showTop and updateBar with
 * appearance transitions, detaches and schedules deletion of removed screens, and emits
 * stackChanged; before that they only edit the stack and emit. stack_ holds guarded pointers, so a
 * screen deleted elsewhere leaves a null that readers skip and the pop methods purge.
 */
#include "platform/ui/screens/NavigationController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>

#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/NavigationBar.h"

namespace platform {
namespace {
// How far to the right, mostly horizontally, a drag must go to count as the back swipe.
constexpr qreal kBackSwipeDistance = 60;

// Whether the press lands on content that moves sideways under a drag (or inside it): a widget
// says so with its takesSidewaysDrag property, asked at the press since it changes (a picture
// zoomed in, a list that grew wider).
bool takesSidewaysDrag(QWidget* pressed, const QWidget* stack) {
    // Walks from the pressed widget up through its parents and stops before the stack itself, so a
    // flag set on the stack or anything above it never blocks the swipe.
    for (QWidget* w = pressed; w && w != stack; w = w->parentWidget())
        if (w->property("takesSidewaysDrag").toBool()) return true;
    return false;
}
}  // namespace

NavigationController::NavigationController(ViewController* root, QObject* parent)
    : ViewController(parent) {
    // A null root leaves the stack empty until something is pushed.
    if (root) {
        addChildViewController(root);
        stack_.append(root);
    }
}

// The order matters: showTop and updateBar do nothing while content_ or bar_ is null, and the
// bar's visibility follows any setNavigationBarHidden call made before loading.
void NavigationController::loadView() {
    bar_ = new NavigationBar();
    content_ = new QStackedWidget();
    content_->setObjectName(QStringLiteral("navigationContent"));
    QWidget* v = barAndContentView(bar_, content_, BarEdge::Top);
    bar_->setVisible(!barHidden_);
    connect(bar_, &NavigationBar::backTapped, this, [this]() { popViewController(true); });
    setView(v);
    // Installed on the application so that presses on any widget inside the content reach
    // eventFilter, not only events sent to this controller.
    qApp->installEventFilter(this);
    showTop();
    updateBar();
}

NavigationBar* NavigationController::navigationBar() {
    // Called only so that the view, and with it bar_, is loaded before bar_ is returned.
    view();
    return bar_;
}

QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> out;
    // Skips entries whose screen was deleted elsewhere, which leaves the stack itself unchanged.
    for (const auto& v : stack_)
        if (v) out.append(v);
    return out;
}

ViewController* NavigationController::topViewController() const {
    // Scans from the end so that a deleted top screen falls through to the next live one below it.
    for (int i = stack_.size() - 1; i >= 0; --i)
        if (stack_[i]) return stack_[i];
    return nullptr;
}

ViewController* NavigationController::visibleViewController() const {
    if (presentedViewController()) return presentedViewController();
    return topViewController();
}

QList<ViewController*> NavigationController::visibleChildViewControllers() const {
    // Only the top screen counts as visible; views of the screens below stay in content_ behind
    // it.
    if (ViewController* top = topViewController()) return {top};
    return {};
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    Q_UNUSED(animated);
    barHidden_ = hidden;
    if (bar_) bar_->setVisible(!hidden);
}

void NavigationController::showTop() {
    if (!content_) return;
    ViewController* top = topViewController();
    if (!top) return;
    QWidget* v = top->view();
    // A view is added to the stacked widget the first time it comes up; after that the widget only
    // switches to it.
    if (content_->indexOf(v) < 0) content_->addWidget(v);
    content_->setCurrentWidget(v);
}

void NavigationController::updateBar() {
    if (!bar_) return;
    ViewController* top = topViewController();
    QString backTitle;  // null: no back button
    if (stack_.size() > 1) {
        ViewController* prev = stack_.size() > 1 ? stack_[stack_.size() - 2].data() : nullptr;
        const QString t =
            prev ? (prev->navigationItem()->title().isNull() ? prev->title()
                                                             : prev->navigationItem()->title())
                 : QString();
        // The label comes from the screen below, from its navigation item's title when set and
        // from its own title otherwise; "Home" (4 characters) is shown as is, while "Settings" (8)
        // or an empty title gets the fixed fallback label.
        backTitle = (!t.isEmpty() && t.size() <= 6) ? t : QStringLiteral("返回");
    }
    if (top) bar_->setItem(top->navigationItem(), top->title(), backTitle);
    if (top) {
        // Disconnecting first keeps a single connection per screen however often updateBar runs,
        // so the bar follows the top screen's title changes.
        disconnect(top, &ViewController::titleChanged, this, nullptr);
        connect(top, &ViewController::titleChanged, this, [this]() { updateBar(); });
    }
}

void NavigationController::replaceTop(ViewController* from, ViewController* to, bool animated,
                                      const QList<ViewController*>& removed) {
    // Read before anything changes: appearance transitions are sent only while the stack itself is
    // on screen.
    const bool live = isShowing();
    // Every screen that comes to the top finds the bar shown; it may hide it again itself.
    setNavigationBarHidden(false, animated);
    // Both begins come before the view switch and both ends after it, so each screen's transition
    // brackets the switch.
    if (live && from) from->beginAppearanceTransition(false, animated);
    if (live && to) to->beginAppearanceTransition(true, animated);
    showTop();
    updateBar();
    if (live && from) from->endAppearanceTransition();
    if (live && to) to->endAppearanceTransition();
    // Removed views leave the stacked widget and are hidden before their deletion is scheduled.
    for (ViewController* r : removed) {
        if (r->isViewLoaded() && content_) {
            content_->removeWidget(r->view());
            r->view()->hide();
        }
        r->removeFromParentViewController();
        r->deleteLater();
    }
    emit stackChanged();
}

void NavigationController::pushViewController(ViewController* vc, bool animated) {
    // A null screen, or one already in the stack, is ignored, so a screen can never appear twice.
    if (!vc || stack_.contains(vc)) return;
    ViewController* from = topViewController();
    addChildViewController(vc);
    stack_.append(vc);
    // Before loading, the screen is only recorded; loadView's showTop later shows whatever is on
    // top.
    if (!isViewLoaded()) {
        emit stackChanged();
        return;
    }
    vc->view();
    replaceTop(from, vc, animated, {});
}

ViewController* NavigationController::popViewController(bool animated) {
    // Dead entries are purged first so the count is of live screens; with only the root left,
    // nothing is popped and null is returned.
    stack_.removeAll(nullptr);
    if (stack_.size() < 2) return nullptr;
    ViewController* from = stack_.takeLast();
    ViewController* to = topViewController();
    if (!isViewLoaded()) {
        from->removeFromParentViewController();
        from->deleteLater();
        emit stackChanged();
        return from;
    }
    replaceTop(from, to, animated, {from});
    return from;
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated) {
    stack_.removeAll(nullptr);
    if (stack_.isEmpty()) return {};
    return popToViewController(stack_.first(), animated);
}

QList<ViewController*> NavigationController::popToViewController(ViewController* vc,
                                                                 bool animated) {
    stack_.removeAll(nullptr);
    QList<ViewController*> removed;
    // A null screen, one not in the stack, or the one already on top returns an empty list.
    if (!vc || !stack_.contains(vc) || stack_.last() == vc) return removed;
    ViewController* from = stack_.last();
    while (stack_.last() != vc) removed.prepend(stack_.takeLast());
    if (!isViewLoaded()) {
        for (ViewController* r : removed) {
            r->removeFromParentViewController();
            r->deleteLater();
        }
        emit stackChanged();
        return removed;
    }
    replaceTop(from, vc, animated, removed);
    return removed;
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // Only presses and releases matter, and the filter returns false for every event, so the
    // screens still receive all clicks.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    if (!backSwipe_ || !content_ || !watched->isWidgetType()) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        // A second press while one is tracked keeps the first starting point.
        if (swipeTracking_) return false;
        auto* w = static_cast<QWidget*>(watched);
        // Tracking starts only with a screen to go back to, the stack on screen and nothing
        // presented over it, and a left press inside the content rather than the bar.
        if (stack_.size() > 1 && isShowing() && !presentedViewController() &&
            (w == content_ || content_->isAncestorOf(w)) && me->button() == Qt::LeftButton &&
            !takesSidewaysDrag(w, content_)) {
            swipeTracking_ = true;
            swipeStart_ = me->globalPosition();
        }
        return false;
    }
    if (!swipeTracking_) return false;
    swipeTracking_ = false;
    const QPointF d = me->globalPosition() - swipeStart_;
    // The drag must reach 60 to the right and move less than half that far vertically: (80, 30)
    // pops, since 30 < 40, while (80, 45) does not.
    if (d.x() >= kBackSwipeDistance && std::abs(d.y()) < d.x() * 0.5 && stack_.size() > 1)
        popViewController(true);
    return false;
}

}  // namespace platform
