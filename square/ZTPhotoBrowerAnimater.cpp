/*
 * Serves as both the transitioning delegate and the animator. The delegate calls record whether
 * the next transition presents or dismisses. animateTransition reads that flag to fade the
 * presented view in or the dismissed view out. Each path completes the transition when its fade
 * ends, or at once when the context has no controller.
 */
#include "square/ZTPhotoBrowerAnimater.h"

#include "platform/foundation/Log.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/screens/ViewController.h"

namespace {
// Gives the class name and address in hexadecimal for the log, or "(null)" when there is no
// controller.
QString describe(const platform::ViewController* vc) {
    if (!vc) return QStringLiteral("(null)");
    return QStringLiteral("<%1: 0x%2>")
        .arg(QString::fromLatin1(vc->metaObject()->className()))
        .arg(quintptr(vc), 0, 16);
}
}  // namespace

ZTPhotoBrowerAnimater::ZTPhotoBrowerAnimater(QObject* parent) : QObject(parent) {}

platform::ViewControllerAnimatedTransitioning*
ZTPhotoBrowerAnimater::animationControllerForPresented(platform::ViewController*,
                                                       platform::ViewController*,
                                                       platform::ViewController*) {
    // This must be set here, because animateTransition decides by it afterwards.
    isPresented_ = true;
    return this;
}

platform::ViewControllerAnimatedTransitioning*
ZTPhotoBrowerAnimater::animationControllerForDismissed(platform::ViewController*) {
    isPresented_ = false;
    return this;
}

qint64 ZTPhotoBrowerAnimater::transitionDuration(platform::TransitionContext*) {
    return kDurationMs;
}

void ZTPhotoBrowerAnimater::animateTransition(platform::TransitionContext* context) {
    if (isPresented_)
        presentAnimate(context);
    else
        dismissAnimate(context);
}

void ZTPhotoBrowerAnimater::presentAnimate(platform::TransitionContext* context) {
    platform::ViewController* to = context->toViewController();
    platform::log(QStringLiteral("++++toVC=%1").arg(describe(to)));
    // Completing at once keeps the transition from being left open.
    if (!to) return context->completeTransition();
    // The platform has laid the view in the window's layer; it comes in from transparent.
    QWidget* view = to->view();
    // Opacity is set to zero with no duration, so the fade starts from transparent whatever the
    // view's opacity was.
    platform::animateOpacity(view, 0, 0);
    platform::animateOpacity(view, 1.0, transitionDuration(context), context,
                             [context] { context->completeTransition(); });
}

void ZTPhotoBrowerAnimater::dismissAnimate(platform::TransitionContext* context) {
    platform::ViewController* from = context->fromViewController();
    platform::log(QStringLiteral("++++fromVC=%1").arg(describe(from)));
    if (!from) return context->completeTransition();
    // Taken out of the window by the platform once the transition completes.
    platform::animateOpacity(from->view(), 0, transitionDuration(context), context,
                             [context] { context->completeTransition(); });
}
