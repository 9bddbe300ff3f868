#pragma once

class QWidget;

namespace platform {

class Timer;

// What a timer tied to a widget does when the widget comes back into sight.
enum class OnShow {
    // Runs on with a whole interval (a carousel turns its page 3 seconds after it is back).
    Wait,
    // Fires once at once, then runs on: for a timer that shows a value read from the clock (an
    // online time), so the value is right from the first frame back.
    FireAtOnce,
};

// The one rule for everything on screen that ticks: `timer` fires only while `widget` is in
// sight. While the widget is not visible (hidden itself, in a tab not shown, under a screen
// pushed or presented over it, in a closed or minimised window) the timer is held: it stays
// started, and a start made meanwhile is kept, but nothing fires. Lasts as long as the timer;
// a widget that is destroyed leaves the timer as it was.
//
//     timer_ = new platform::Timer(this);
//     platform::runWhileVisible(timer_, this);
void runWhileVisible(Timer* timer, QWidget* widget, OnShow onShow = OnShow::Wait);

}  // namespace platform
