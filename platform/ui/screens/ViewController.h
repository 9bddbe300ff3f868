#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/screens/Transitioning.h"
#include "platform/ui/screens/Window.h"

namespace platform {

class NavigationController;
class TabBarController;

// A screen: an object with a view made on first use. `viewDidLoad` runs once, right after the
// view is made; the appearance calls run as the screen comes into sight and leaves it (pushed,
// popped, selected in the tab bar, covered or uncovered by a full-screen presentation, the
// window's root replaced). The screen owns its view: deleting the screen deletes the view.
class ViewController : public QObject {
    Q_OBJECT
public:
    enum class PresentationStyle {
        FullScreen,      // covers the presenting screens, which disappear
        OverFullScreen,  // lies over them; they stay in sight (alerts, sheets)
        Custom,          // lies over them, brought in and out by the transitioning delegate
    };
    // How an animated presentation without an animator of its own comes in and goes out.
    enum class ModalTransitionStyle {
        CoverVertical,  // at once
        CrossDissolve,  // fades in over kCrossDissolveMs, and out again
    };
    static constexpr qint64 kCrossDissolveMs = 300;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // The screen whose view holds `widget` (the nearest one), or null.
    static ViewController* containing(const QWidget* widget);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // What a screen reader speaks as the screen comes, when it is not the title its bar shows (the
    // navigation item's title, else the screen's): the heading of a screen whose bar shows none, a
    // name that tells the screen from its tab's. Empty: the bar's title.
    void setAccessibleTitle(const QString& title);
    NavigationItem* navigationItem();
    TabBarItem* tabBarItem();

    // Containment: navigation and tab bar controllers hold their screens as children.
    ViewController* parentViewController() const { return parent_.data(); }
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    // The nearest enclosing navigation / tab bar controller (this one included), or null.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    Window* window() const;

    // Pushes vc onto the navigation controller this screen is in, which takes it. The screen is
    // owned from this call on: without a navigation controller it is deleted (and logged), so a
    // screen made for a push never outlives a refused one.
    void push(ViewController* vc, bool animated);

    // Modal presentation. Takes ownership of vc: what cannot be presented is deleted. The screen is
    // presented from the top of this screen's containment (the window's root or a presented
    // screen), which keeps it; nothing is presented over a screen that already presents one. The
    // completion runs once the presentation is done.
    void presentViewController(ViewController* vc, bool animated,
                               std::function<void()> completion = {});
    // Closes what this screen (or its container) presents, or the presentation this screen is
    // part of, with everything presented above it. Closed screens are deleted later.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // As above; the completion does nothing once `owner` is gone (it may capture it freely).
    void dismissViewController(bool animated, const QObject* owner,
                               std::function<void()> completion);
    ViewController* presentingViewController() const;
    ViewController* presentedViewController() const { return presented_.data(); }
    PresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(PresentationStyle s) { presentationStyle_ = s; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
    // Asked for the animators of this screen's animated presentation and dismissal. Not owned;
    // when it is also a QObject it is dropped once that is gone.
    void setTransitioningDelegate(ViewControllerTransitioningDelegate* delegate);
    ViewControllerTransitioningDelegate* transitioningDelegate() const;
    // The window layer this screen's view takes when presented.
    virtual Window::Layer presentationLayer() const { return Window::Layer::Modal; }

    Appearance appearance() const { return appearance_; }
    // Whether the screen is in sight (appeared or appearing).
    bool isShowing() const {
        return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing;
    }
    // Whether the screen has come into sight at least once (a screen still being set up for its
    // first appearance has not).
    bool hasAppeared() const { return hasAppeared_; }
    // Shown once and no longer in sight, itself or through a container holding it.
    bool isOutOfSight() const;

    // Used by containers and the window to drive the appearance calls; nested calls are
    // forwarded to the visible children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Takes the view out of the window's layers (the screen is going away); the pages of its
    // web views stop loading.
    void detachFromWindow();

signals:
    void titleChanged(const QString& title);
    void viewDidLoadSignal();
    void appearanceChanged(platform::ViewController::Appearance appearance);

protected:
    // Makes the view; the default is a plain white view. Overrides call setView.
    virtual void loadView();
    void setView(QWidget* view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // Children that are in sight whenever this screen is (the top of a stack, the selected tab).
    virtual QList<ViewController*> visibleChildViewControllers() const { return {}; }

private:
    ViewController* presentationContext();
    // Names the view by what a screen reader should speak for the screen (setAccessibleTitle).
    void nameView();
    void dismissPresented(ViewController* target, bool animated, std::function<void()> completion);
    // Runs the animated part of presenting or dismissing `subject` (its animator, else its
    // transition style), then finish; without animation finish runs at once.
    static void runTransition(ViewController* subject, ViewController* from, ViewController* to,
                              bool presenting, bool animated, std::function<void()> finish);

    QPointer<QWidget> view_;
    QString title_;
    QString accessibleTitle_;
    NavigationItem* navigationItem_ = nullptr;
    TabBarItem* tabBarItem_ = nullptr;
    QPointer<ViewController> parent_;
    QList<QPointer<ViewController>> children_;
    QPointer<ViewController> presenting_;
    QPointer<ViewController> presented_;
    QPointer<QWidget> focusBefore_;  // where focus was when this screen was presented
    QPointer<QWidget> focusLeft_;    // the control of this screen focused as it went out of sight
    PresentationStyle presentationStyle_ = PresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    Weak<ViewControllerTransitioningDelegate> transitioningDelegate_;
    Appearance appearance_ = Appearance::Disappeared;
    bool lastAnimated_ = false;
    bool loading_ = false;
    bool hasAppeared_ = false;
};

}  // namespace platform
