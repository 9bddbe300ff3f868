// The keyboard-frame service: frames posted (by the driver, as a phone would announce them)
// reach the listeners whose owner lives.
#include <gtest/gtest.h>

#include "platform/ui/screens/KeyboardFrame.h"
#include "tests/support/Driver.h"

namespace {

using platform::KeyboardFrame;

TEST(KeyboardFrame, PostsEndFramesToLiveListeners) {
    zt::test::Driver d;
    KeyboardFrame& kb = KeyboardFrame::shared();
    EXPECT_FALSE(kb.isVisible());
    EXPECT_EQ(kb.endFrame().top(), 667) << "down, below the screen";

    QList<QRectF> frames;
    QList<qint64> durations;
    auto* owner = new QObject();
    kb.onWillChangeFrame(owner, [&](QRectF r, qint64 ms) {
        frames << r;
        durations << ms;
    });

    d.showKeyboard();
    EXPECT_TRUE(kb.isVisible());
    EXPECT_EQ(kb.endFrame(), QRectF(0, 667 - 216, 375, 216));
    d.showKeyboard(252);  // a taller keyboard (a candidate bar) moves the bar again
    d.hideKeyboard();
    EXPECT_FALSE(kb.isVisible());
    EXPECT_EQ(frames, (QList<QRectF>{QRectF(0, 451, 375, 216), QRectF(0, 415, 375, 252),
                                     QRectF(0, 667, 375, 252)}));
    EXPECT_EQ(durations, (QList<qint64>{250, 250, 250}));

    delete owner;
    d.showKeyboard();
    EXPECT_EQ(frames.size(), 3) << "no listener once its owner is gone";
}

}  // namespace
