/*
 * Draws a busy wheel of twelve rounded spokes and advances it one spoke per timer tick while
 * animating. startAnimating and stopAnimating set the animating flag, start or stop the timer, and
 * show or hide the widget. paintEvent reads the shared step to fade the spokes trailing the
 * brightest one.
 */
#include "platform/ui/controls/ActivityIndicatorView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/layout/VisibleTimer.h"

namespace platform {

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent)
    : QWidget(parent), timer_(new Timer(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("activity"));
    connect(timer_, &Timer::fired, this, [this]() {
        // After spoke 11 the step wraps back to 0, keeping it in the 0 to 11 range the header
        // states.
        step_ = (step_ + 1) % 12;
        update();
    });
    runWhileVisible(timer_, this);
    setVisible(!hidesWhenStopped_);
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    timer_->start(83);  // one turn a second
    show();
    update();
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    timer_->stop();
    if (hidesWhenStopped_) hide();
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    if (!animating_) setVisible(!hides);
}

void ActivityIndicatorView::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    // The radius is capped at 18.5, half the 37-point size hint, so a larger widget draws the same
    // wheel centred in it.
    const qreal outer = std::min(side / 2.0, 18.5);
    const qreal inner = outer * 0.45;
    const qreal thickness = std::max(2.0, outer * 0.2);
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < 12; ++i) {
        QColor c = color_;
        // The spoke at `step_` is the brightest; the ones behind it fade.
        const int age = ((step_ - i) % 12 + 12) % 12;
        // While animating, age 0 is fully opaque and age 11 is at 0.25 (1 − 0.75·11/11). When
        // stopped, the fade is fixed by spoke index: spoke 0 is opaque and spoke 11 is at 0.25,
        // whatever step was reached.
        c.setAlphaF(animating_ ? 1.0 - 0.75 * age / 11.0 : 0.25 + 0.75 * (11 - i) / 11.0);
        p.save();
        p.rotate(i * 30.0);
        QPainterPath spoke;
        spoke.addRoundedRect(QRectF(-thickness / 2, -outer, thickness, outer - inner),
                             thickness / 2, thickness / 2);
        p.fillPath(spoke, c);
        p.restore();
    }
}

}  // namespace platform
