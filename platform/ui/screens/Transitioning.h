#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/foundation/Weak.h"

namespace platform {

class ViewController;
class Window;

// One presentation or dismissal under way with a transition a screen supplies. The platform has
// put the presented screen's view in its window layer (a presentation) or left it there (a
// dismissal); the animator moves what it likes and then calls completeTransition(), after which
// the platform finishes: appearance calls, the covered screen hidden or shown, a dismissed view
// taken out of the window and its screen deleted.
class TransitionContext : public QObject {
    Q_OBJECT
public:
    TransitionContext(ViewController* from, ViewController* to, bool presenting,
                      std::function<void()> finish, QObject* parent);

    // The window the views of the transition lie in.
    Window* containerView() const;
    // A presentation: from is the presenting screen, to the presented one; a dismissal: from is
    // the screen going away, to the one uncovered.
    ViewController* fromViewController() const { return from_.data(); }
    ViewController* toViewController() const { return to_.data(); }
    bool isPresenting() const { return presenting_; }

    // Called once by the animator when its animation ended; later calls change nothing.
    void completeTransition();
    bool isComplete() const { return complete_; }

private:
    QPointer<ViewController> from_;
    QPointer<ViewController> to_;
    bool presenting_;
    bool complete_ = false;
    std::function<void()> finish_;
};

// Animates a presentation or a dismissal.
class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual qint64 transitionDuration(TransitionContext* context) = 0;  // milliseconds
    virtual void animateTransition(TransitionContext* context) = 0;
};

// What a presented screen asks for its animators (a screen's transitioning delegate). Null means
// the platform's own presentation.
class ViewControllerTransitioningDelegate : public Trackable {
public:
    virtual ViewControllerAnimatedTransitioning* animationControllerForPresented(
        ViewController* presented, ViewController* presenting, ViewController* source) {
        Q_UNUSED(presented);
        Q_UNUSED(presenting);
        Q_UNUSED(source);
        return nullptr;
    }
    virtual ViewControllerAnimatedTransitioning* animationControllerForDismissed(
        ViewController* dismissed) {
        Q_UNUSED(dismissed);
        return nullptr;
    }
};

}  // namespace platform
