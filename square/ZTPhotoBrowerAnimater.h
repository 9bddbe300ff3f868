/*
 * Declares a fade transition object that is both the transitioning delegate and the animator. The
 * two animationController calls set isPresented_, which animateTransition later reads. A present
 * or dismiss must therefore be asked for before it is animated.
 */
#pragma once

#include <QObject>

#include "platform/ui/screens/Transitioning.h"

// The fade with which the feed brings the photo viewer in and takes it out: 0.5 s each way.
class ZTPhotoBrowerAnimater : public QObject,
                              public platform::ViewControllerTransitioningDelegate,
                              public platform::ViewControllerAnimatedTransitioning {
    Q_OBJECT
public:
    // Returned for every transition, in both directions.
    static constexpr qint64 kDurationMs = 500;

    explicit ZTPhotoBrowerAnimater(QObject* parent = nullptr);

    bool isPresented() const { return isPresented_; }

    platform::ViewControllerAnimatedTransitioning* animationControllerForPresented(
        platform::ViewController* presented, platform::ViewController* presenting,
        platform::ViewController* source) override;
    platform::ViewControllerAnimatedTransitioning* animationControllerForDismissed(
        platform::ViewController* dismissed) override;

    qint64 transitionDuration(platform::TransitionContext* context) override;
    void animateTransition(platform::TransitionContext* context) override;

private:
    void presentAnimate(platform::TransitionContext* context);
    void dismissAnimate(platform::TransitionContext* context);

    // Stays false until a present is asked for.
    bool isPresented_ = false;
};
