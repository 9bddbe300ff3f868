#include "platform/ui/layout/VisibleTimer.h"

#include <QEvent>
#include <QWidget>

#include "platform/foundation/Clock.h"

namespace platform {
namespace {

// Lives on the timer, so it goes with it; watches the widget's show and hide events, which Qt
// also sends when an ancestor (a tab, a screen under another, the window) is shown or hidden.
class Sight : public QObject {
public:
    Sight(Timer* timer, QWidget* widget, OnShow onShow)
        : QObject(timer), timer_(timer), onShow_(onShow) {
        widget->installEventFilter(this);
        timer_->setHeld(!widget->isVisible());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            timer_->setHeld(true);
        } else if (event->type() == QEvent::Show && timer_->isHeld()) {
            timer_->setHeld(false);
            if (onShow_ == OnShow::FireAtOnce && timer_->isStarted()) emit timer_->fired();
        }
        return false;
    }

private:
    Timer* timer_;
    OnShow onShow_;
};

}  // namespace

void runWhileVisible(Timer* timer, QWidget* widget, OnShow onShow) {
    if (!timer || !widget) return;
    new Sight(timer, widget, onShow);
}

}  // namespace platform
