// A timer tied to a widget's visibility: held while the widget is out of sight (its page of a
// stack not shown, its window hidden), a start or stop made meanwhile kept, and on showing again
// either a whole interval first or, for a value read from the clock, one firing at once.
#include <gtest/gtest.h>

#include <QStackedWidget>

#include "platform/foundation/Clock.h"
#include "platform/ui/layout/VisibleTimer.h"

using namespace platform;

namespace {

struct Pages {
    VirtualClock clock;
    QStackedWidget stack;
    QWidget* first = new QWidget(&stack);
    QWidget* second = new QWidget(&stack);
    Timer* timer = new Timer(first);
    int fired = 0;

    explicit Pages(OnShow onShow) {
        Clock::install(&clock);
        stack.addWidget(first);
        stack.addWidget(second);
        QObject::connect(timer, &Timer::fired, [this] { ++fired; });
        runWhileVisible(timer, first, onShow);
    }
    ~Pages() { Clock::install(nullptr); }
};

}  // namespace

TEST(VisibleTimer, RestsOutOfSightAndRunsOnAWholeIntervalAfter) {
    Pages p(OnShow::Wait);
    // Not shown yet: a start is kept, nothing fires.
    p.timer->start(1000);
    EXPECT_TRUE(p.timer->isStarted());
    EXPECT_FALSE(p.timer->isActive());
    p.clock.advance(5000);
    EXPECT_EQ(p.fired, 0);

    p.stack.show();
    EXPECT_TRUE(p.timer->isActive());
    p.clock.advance(2500);
    EXPECT_EQ(p.fired, 2);

    // The other page in sight: held, still started.
    p.stack.setCurrentWidget(p.second);
    EXPECT_TRUE(p.timer->isHeld());
    EXPECT_TRUE(p.timer->isStarted());
    EXPECT_EQ(p.clock.pendingCount(), 0);
    p.clock.advance(10000);
    EXPECT_EQ(p.fired, 2);

    // Back: a whole interval before the next firing.
    p.stack.setCurrentWidget(p.first);
    p.clock.advance(999);
    EXPECT_EQ(p.fired, 2);
    p.clock.advance(1);
    EXPECT_EQ(p.fired, 3);

    // A stop while out of sight stays a stop; so does the window closing.
    p.stack.setCurrentWidget(p.second);
    p.timer->stop();
    p.stack.setCurrentWidget(p.first);
    p.clock.advance(5000);
    EXPECT_EQ(p.fired, 3);
    EXPECT_FALSE(p.timer->isStarted());
    p.timer->start(1000);
    p.stack.hide();
    EXPECT_FALSE(p.timer->isActive());
    p.clock.advance(5000);
    EXPECT_EQ(p.fired, 3);
}

TEST(VisibleTimer, AValueReadFromTheClockIsShownAtOnceOnReturn) {
    Pages p(OnShow::FireAtOnce);
    p.stack.show();
    p.timer->start(1000);
    p.clock.advance(1000);
    EXPECT_EQ(p.fired, 1);
    p.stack.setCurrentWidget(p.second);
    p.clock.advance(60000);
    EXPECT_EQ(p.fired, 1);
    p.stack.setCurrentWidget(p.first);
    EXPECT_EQ(p.fired, 2);
    p.clock.advance(1000);
    EXPECT_EQ(p.fired, 3);

    // A timer that was not running is not fired by the page's return.
    p.timer->stop();
    p.stack.setCurrentWidget(p.second);
    p.stack.setCurrentWidget(p.first);
    EXPECT_EQ(p.fired, 3);
}
