// Work queued for after the window's first frame: held back until the frame is painted, run in
// the order it was queued right after the window says it painted, dropped with its owner, and
// run at once once the window has painted. Work queued for the next frame waits for a frame
// painted after it was queued, also on a window that has painted before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <memory>

#include "platform/ui/screens/Window.h"

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

TEST(WindowFirstPaint, WorkWaitsForTheFirstFrameRunsInOrderAndDiesWithItsOwner) {
    platform::Window window;
    QObject keep;
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    window.afterFirstPaint(&keep, [&] { ran << "first"; });
    window.afterFirstPaint(gone.get(), [&] { ran << "owner gone"; });
    window.afterFirstPaint(&keep, [&] { ran << "second"; });
    gone.reset();
    QObject::connect(&window, &platform::Window::firstFramePainted, [&] { ran << "painted"; });

    // Nothing runs before the window has been shown and painted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(window.hasPainted());

    window.show();
    ASSERT_TRUE(waitFor([&] { return ran.size() == 3; }));
    EXPECT_TRUE(window.hasPainted());
    EXPECT_EQ(ran, (QStringList{"painted", "first", "second"}));

    // Later work goes out on the next turn of the loop, not inside the call.
    window.afterFirstPaint(&keep, [&] { ran << "later"; });
    EXPECT_EQ(ran.size(), 3);
    ASSERT_TRUE(waitFor([&] { return ran.size() == 4; }));
    EXPECT_EQ(ran.last(), "later");
}

TEST(WindowFirstPaint, AWindowNeverShownStillRunsItsWork) {
    platform::Window window;
    QObject keep;
    bool ran = false;
    window.afterFirstPaint(&keep, [&] { ran = true; });
    EXPECT_TRUE(waitFor([&] { return ran; }));
}

TEST(WindowFirstPaint, NextFrameWorkWaitsForAFramePaintedAfterIt) {
    platform::Window window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.hasPainted(); }));
    QCoreApplication::processEvents();

    // Counts the frames painted from now on.
    struct Frames : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::UpdateRequest) ++count;
            return false;
        }
    } frames;
    window.installEventFilter(&frames);

    QObject keep;
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    int framesWhenRun = -1;
    window.afterNextFrame(&keep, [&] {
        ran << "next";
        framesWhenRun = frames.count;
    });
    window.afterNextFrame(gone.get(), [&] { ran << "owner gone"; });
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty()) << "no frame yet";

    window.update();
    ASSERT_TRUE(waitFor([&] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QStringList{"next"});
    EXPECT_EQ(framesWhenRun, 1);

    // With nothing to paint, the work still runs (within a second).
    bool late = false;
    window.afterNextFrame(&keep, [&] { late = true; });
    EXPECT_TRUE(waitFor([&] { return late; }));
    EXPECT_EQ(frames.count, 1);
}
