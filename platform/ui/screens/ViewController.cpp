/*
 * Manages a screen's view, made on first use, along with its tree of parent and child screens, its
 * modal presentation and dismissal, and the appearance calls around each of them. view() builds
 * the view once through loadView and setView. setView tags the view with its screen, so
 * containing() and the accessibility factory can find it. Presentations hang off the top of the
 * containment tree: presented_ and presenting_ link a chain of screens over it, and dismissal
 * walks that chain. Both directions call beginAppearanceTransition first and
 * endAppearanceTransition inside the finish callback that runTransition hands on.
 */
#include "platform/ui/screens/ViewController.h"

#include <QAccessibleWidget>
#include <QPointer>

#include "platform/foundation/Log.h"
#include "platform/ui/controls/Accessible.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/screens/KeyboardNavigation.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "platform/ui/web/WebView.h"

namespace platform {
namespace {

// Property under which a view stores a pointer to its screen; containing(), screenAccessible() and
// setView all use this one key.
const char* kViewControllerProperty = "zt_view_controller";

// A screen's plain view reads as a panel named by the screen's title: a screen reader speaks it
// when it takes the focus, and as the context of a field the screen focuses itself as it comes.
// Views of their own kind (a list, an alert, a tap target) keep their interfaces: only a view that
// no other factory took on its way up to QWidget is answered.
QAccessibleInterface* screenAccessible(const QString& className, QObject* object) {
    // isWidgetType is tested before the property, so the static_cast below only ever sees a
    // QWidget; anything else gets null and falls through to other factories.
    if (className != QLatin1String("QWidget") || !object->isWidgetType() ||
        !object->property(kViewControllerProperty).isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

}  // namespace

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController() {
    // view_ is a QPointer, so a view already deleted elsewhere reads null here and is not deleted
    // a second time.
    if (view_) delete view_.data();
}

QWidget* ViewController::view() {
    // loading_ stops re-entry: a loadView override that calls view() before setView gets null
    // instead of recursing. viewDidLoad and the signal run after view_ is set, so later calls skip
    // this block.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        // An override that never calls setView still gets a plain widget, so the value returned
        // below is not null.
        if (!view_) setView(new QWidget());
        loading_ = false;
        viewDidLoad();
        emit viewDidLoadSignal();
    }
    return view_.data();
}

ViewController* ViewController::containing(const QWidget* widget) {
    // Starts at the widget itself and climbs, so a widget inside a child screen finds the child,
    // not its container; qobject_cast rejects property values that are not screens.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* vc = qobject_cast<ViewController*>(
                w->property(kViewControllerProperty).value<QObject*>()))
            return vc;
    return nullptr;
}

void ViewController::loadView() {
    auto* v = new QWidget();
    // Without autoFillBackground the white Window colour set below would not be painted.
    v->setAutoFillBackground(true);
    QPalette pal = v->palette();
    pal.setColor(QPalette::Window, Qt::white);
    v->setPalette(pal);
    setView(v);
}

void ViewController::setView(QWidget* view) {
    // Any previous view is not deleted here; setView(nullptr) only clears the pointer and returns
    // before the steps below.
    view_ = view;
    if (view && view->objectName().isEmpty())
        view->setObjectName(QString::fromLatin1(metaObject()->className()));
    if (!view) return;
    installFallbackAccessibleFactory(&screenAccessible);
    view->setProperty(kViewControllerProperty, QVariant::fromValue<QObject*>(this));
    // Made before it became a screen's view (a screen reader listening asks as widgets come).
    forgetAccessible(view);
    // A screen reads by its title, and Tab stops at it: it is where focus goes when the screen
    // comes into sight, so that a screen reader speaks the title.
    nameView();
    // Only a view with no focus policy is made reachable; a view that already takes focus keeps
    // its own policy.
    if (view->focusPolicy() == Qt::NoFocus) keyboard::setReachable(view);
}

void ViewController::nameView() {
    if (!view_) return;
    // The accessible title wins, then the navigation item's title, then the screen's title. For
    // example, with title "Inbox", an item titled "Mail" and no accessible title, the view is
    // named "Mail". The field is read directly, so naming never creates the item.
    QString name = accessibleTitle_;
    if (name.isEmpty() && navigationItem_) name = navigationItem_->title();
    if (name.isEmpty()) name = title_;
    // The name is only written when it really changes.
    if (name != view_->accessibleName()) view_->setAccessibleName(name);
}

void ViewController::setTitle(const QString& title) {
    title_ = title;
    nameView();
    emit titleChanged(title);
    // The item's listeners hear of it too, including the connection made in navigationItem(),
    // which reruns nameView.
    if (navigationItem_) emit navigationItem_->changed();
}

void ViewController::setAccessibleTitle(const QString& title) {
    accessibleTitle_ = title;
    nameView();
}

NavigationItem* ViewController::navigationItem() {
    if (!navigationItem_) {
        // Parented to the screen, so it is deleted with the screen; the connection keeps the
        // view's name in step with the item's title.
        navigationItem_ = new NavigationItem(this);
        connect(navigationItem_, &NavigationItem::changed, this, [this] { nameView(); });
    }
    return navigationItem_;
}

TabBarItem* ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = new TabBarItem(this);
        // The title is copied once, at creation; setTitle does not touch tabBarItem_ afterwards.
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

QList<ViewController*> ViewController::childViewControllers() const {
    QList<ViewController*> out;
    // children_ holds QPointers, so a child deleted without removeFromParentViewController reads
    // null and is skipped.
    for (const auto& c : children_)
        if (c) out.append(c);
    return out;
}

void ViewController::addChildViewController(ViewController* child) {
    // Adding a child twice to the same parent does nothing; a child of another parent is first cut
    // from it. setParent makes this screen its owner, so the child is deleted with it.
    if (!child || child->parent_ == this) return;
    child->removeFromParentViewController();
    child->parent_ = this;
    child->setParent(this);
    children_.append(child);
}

void ViewController::removeFromParentViewController() {
    if (!parent_) return;
    // Only the containment link is cut; the QObject parent stays, so the screen is still deleted
    // with its former parent unless it is reparented.
    parent_->children_.removeAll(this);
    parent_ = nullptr;
}

NavigationController* ViewController::navigationController() const {
    // Starts at this screen, so a navigation controller finds itself.
    for (const ViewController* v = this; v; v = v->parent_.data())
        if (auto* nav = qobject_cast<NavigationController*>(const_cast<ViewController*>(v)))
            return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (const ViewController* v = this; v; v = v->parent_.data())
        if (auto* tab = qobject_cast<TabBarController*>(const_cast<ViewController*>(v))) return tab;
    return nullptr;
}

Window* ViewController::window() const {
    if (!view_) return nullptr;
    // Null when the view's top-level widget is not a Window, for example a view not yet added to
    // any layer.
    return qobject_cast<Window*>(view_->window());
}

ViewController* ViewController::presentationContext() {
    ViewController* ctx = this;
    while (ctx->parent_) ctx = ctx->parent_;
    return ctx;
}

ViewController* ViewController::presentingViewController() const {
    const ViewController* ctx = this;
    while (ctx->parent_) ctx = ctx->parent_;
    // Only the top screen carries presenting_, so a child of a presented screen reports what
    // presented its top.
    return ctx->presenting_.data();
}

void ViewController::push(ViewController* vc, bool animated) {
    // A null or self argument returns without deleting anything.
    if (!vc || vc == this) return;
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(vc, animated);
        return;
    }
    log(QStringLiteral("Attempt to push %1 from %2 outside a navigation controller")
            .arg(QString::fromLatin1(vc->metaObject()->className()),
                 QString::fromLatin1(metaObject()->className())));
    // Only an unowned screen is deleted; one with a QObject parent stays with that parent.
    if (!vc->parent()) vc->deleteLater();
}

void ViewController::presentViewController(ViewController* vc, bool animated,
                                           std::function<void()> completion) {
    if (!vc || vc == this) return;
    ViewController* ctx = presentationContext();
    // One presentation per context; a second one is logged and refused.
    if (ctx->presented_) {
        log(QStringLiteral("Attempt to present %1 on %2 which is already presenting %3")
                .arg(QString::fromLatin1(vc->metaObject()->className()),
                     QString::fromLatin1(ctx->metaObject()->className()),
                     QString::fromLatin1(ctx->presented_->metaObject()->className())));
        if (!vc->parent()) vc->deleteLater();
        return;
    }
    Window* win = ctx->window();
    // A context whose view is in no window yet presents onto the key window.
    if (!win) win = Window::keyWindow();
    if (!win) {
        log(QStringLiteral("Attempt to present %1 without a window")
                .arg(QString::fromLatin1(vc->metaObject()->className())));
        if (!vc->parent()) vc->deleteLater();
        return;
    }
    // vc leaves its containment and becomes owned by ctx. Focus is recorded before its view is
    // layered, so dismissal can give it back.
    vc->removeFromParentViewController();
    vc->setParent(ctx);
    vc->focusBefore_ = win->keyboard()->lastFocused();
    vc->presenting_ = ctx;
    ctx->presented_ = vc;

    // Only FullScreen makes the presenter disappear; the other styles leave it Appeared
    // underneath.
    const bool covers = vc->modalPresentationStyle() == PresentationStyle::FullScreen;
    if (covers) ctx->beginAppearanceTransition(false, animated);
    QWidget* v = vc->view();
    win->addLayer(v, vc->presentationLayer());
    v->show();
    vc->beginAppearanceTransition(true, animated);
    // The finish may run after an animation, once either screen is deleted; a deleted presenter is
    // neither hidden nor ended.
    QPointer<ViewController> under(ctx);
    QPointer<ViewController> shown(vc);
    runTransition(vc, ctx, vc, true, animated, [under, shown, covers, completion] {
        if (covers && under) {
            // The covered view is hidden only after the transition, so it stays in sight under a
            // cross-dissolve; an unloaded view is not made just to be hidden.
            if (under->isViewLoaded()) under->view()->hide();
            under->endAppearanceTransition();
        }
        if (shown) shown->endAppearanceTransition();
        if (completion) completion();
    });
}

void ViewController::setTransitioningDelegate(ViewControllerTransitioningDelegate* delegate) {
    transitioningDelegate_ = delegate;
}

ViewControllerTransitioningDelegate* ViewController::transitioningDelegate() const {
    return transitioningDelegate_.get();
}

void ViewController::runTransition(ViewController* subject, ViewController* from,
                                   ViewController* to, bool presenting, bool animated,
                                   std::function<void()> finish) {
    // Without animation, finish runs before this returns, so presentViewController's completion
    // has already run when it returns.
    if (!animated) return finish();
    ViewControllerAnimatedTransitioning* animator = nullptr;
    if (ViewControllerTransitioningDelegate* d = subject->transitioningDelegate()) {
        animator = presenting ? d->animationControllerForPresented(subject, from, from)
                              : d->animationControllerForDismissed(subject);
    }
    // With an animator, finish runs only when the animator calls completeTransition on the
    // context.
    if (animator) {
        // The context belongs to the moving screen: a screen deleted meanwhile ends nothing.
        animator->animateTransition(
            new TransitionContext(from, to, presenting, std::move(finish), subject));
        return;
    }
    // CrossDissolve presenting sets opacity to 0 at once, then fades it to 1 over 300 ms;
    // dismissing fades it to 0, then finishes. CoverVertical finishes at once.
    if (subject->modalTransitionStyle() == ModalTransitionStyle::CrossDissolve) {
        QWidget* v = subject->view();
        if (presenting) animateOpacity(v, 0, 0);
        animateOpacity(v, presenting ? 1 : 0, kCrossDissolveMs, std::move(finish));
        return;
    }
    finish();
}

TransitionContext::TransitionContext(ViewController* from, ViewController* to, bool presenting,
                                     std::function<void()> finish, QObject* parent)
    : QObject(parent), from_(from), to_(to), presenting_(presenting), finish_(std::move(finish)) {}

Window* TransitionContext::containerView() const {
    // Prefers the destination's window, then the source's, then the key window.
    const ViewController* any = to_ ? to_.data() : from_.data();
    Window* w = any ? any->window() : nullptr;
    return w ? w : Window::keyWindow();
}

void TransitionContext::completeTransition() {
    // complete_ makes repeated calls no-ops. finish is moved out before deleteLater and runs last,
    // and deletion waits for the event loop.
    if (complete_) return;
    complete_ = true;
    auto finish = std::move(finish_);
    deleteLater();
    if (finish) finish();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController* ctx = presentationContext();
    ViewController* target = nullptr;
    // The context closes what it presents, or closes itself if it was presented; with neither
    // there is nothing to dismiss.
    if (ctx->presented_)
        target = ctx->presented_;
    else if (ctx->presenting_)
        target = ctx;
    if (!target) return;
    dismissPresented(target, animated, std::move(completion));
}

void ViewController::dismissViewController(bool animated, const QObject* owner,
                                           std::function<void()> completion) {
    dismissViewController(
        animated, [guard = QPointer<const QObject>(owner), completion = std::move(completion)] {
            if (guard && completion) completion();
        });
}

void ViewController::dismissPresented(ViewController* target, bool animated,
                                      std::function<void()> completion) {
    QPointer<ViewController> ctx = target->presenting_;
    QList<QPointer<ViewController>> chain;
    // The chain runs from target through everything presented over it: A presents B, B presents C,
    // and dismissing B gives [B, C].
    for (ViewController* p = target; p; p = p->presented_) chain.append(p);

    const bool uncovers = target->modalPresentationStyle() == PresentationStyle::FullScreen;
    // Disappearing calls run top-down, so C goes before B.
    for (int i = chain.size() - 1; i >= 0; --i)
        if (chain[i]) chain[i]->beginAppearanceTransition(false, animated);
    if (uncovers && ctx) {
        // The presenter is shown again before the animation, so it is in sight under the leaving
        // view; only FullScreen had hidden it.
        if (ctx->isViewLoaded()) ctx->view()->show();
        ctx->beginAppearanceTransition(true, animated);
    }
    // Nothing more is presented from here while the screen goes.
    if (ctx) ctx->presented_ = nullptr;
    // From here target reports no presenting screen while it animates out.
    target->presenting_ = nullptr;
    QPointer<ViewController> going(target);
    // Held as a QPointer, so focus is not restored into a window deleted meanwhile.
    QPointer<Window> window(target->window());
    runTransition(target, target, ctx, false, animated,
                  [chain, ctx, going, window, uncovers, completion] {
                      for (int i = chain.size() - 1; i >= 0; --i) {
                          if (!chain[i]) continue;
                          // Each screen, top first, is hidden, ended and taken out of the layers.
                          // Only target is deleted below; the screens above it were parented by
                          // presentViewController to the screen under them.
                          if (chain[i]->isViewLoaded()) chain[i]->view()->hide();
                          chain[i]->endAppearanceTransition();
                          chain[i]->detachFromWindow();
                      }
                      // Focus goes back where it was when the screen came (the button that opened
                      // it).
                      if (going && window) keyboard::restoreFocus(going->focusBefore_, window);
                      if (uncovers && ctx) ctx->endAppearanceTransition();
                      if (going) going->deleteLater();
                      if (completion) completion();
                  });
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // Repeated appearing calls are no-ops. view() loads the view so viewWillAppear has one,
        // and hasAppeared_ is set at the start, not the end.
        if (isShowing()) return;
        view();
        appearance_ = Appearance::Appearing;
        hasAppeared_ = true;
        lastAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (!isShowing()) return;
        // What had the focus here takes it again when the screen comes back (the row that opened
        // the screen over it), before the view is hidden and the focus moves.
        QWidget* focused = view_ ? view_->window()->focusWidget() : nullptr;
        // Kept only if it lies inside this view; the window's focus may be in another layer, such
        // as an alert.
        focusLeft_ = focused && view_->isAncestorOf(focused) ? focused : nullptr;
        appearance_ = Appearance::Disappearing;
        lastAnimated_ = animated;
        viewWillDisappear(animated);
    }
    emit appearanceChanged(appearance_);
    // Children follow this screen's call and signal, so the parent's viewWillAppear runs before
    // theirs.
    for (ViewController* c : visibleChildViewControllers())
        c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        // On completion, children finish before the parent's viewDidAppear; the same list decides
        // focus below.
        const QList<ViewController*> shown = visibleChildViewControllers();
        for (ViewController* c : shown) c->endAppearanceTransition();
        viewDidAppear(lastAnimated_);
        // The screen in front (no screen of its own in sight) takes the focus, so that a screen
        // reader speaks it, unless it took it itself or an alert is up.
        if (shown.isEmpty() && view_) keyboard::focusInto(view_, focusLeft_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        for (ViewController* c : visibleChildViewControllers()) c->endAppearanceTransition();
        viewDidDisappear(lastAnimated_);
    } else {
        return;
    }
    emit appearanceChanged(appearance_);
}

bool ViewController::isOutOfSight() const {
    // True if this screen or any container holding it has appeared once and is not showing now,
    // such as the child of a tab controller that has disappeared; a screen never shown gives
    // false.
    for (const ViewController* s = this; s; s = s->parentViewController())
        if (s->hasAppeared() && !s->isShowing()) return true;
    return false;
}

void ViewController::detachFromWindow() {
    // removeLayer also hides the view; with no view, window() is null and nothing is removed.
    if (Window* w = window()) w->removeLayer(view_);
    // A page being replaced loads nothing more, not even the navigation it has just allowed.
    if (view_)
        for (WebView* page : view_->findChildren<WebView*>()) page->stopLoading();
}

}  // namespace platform
