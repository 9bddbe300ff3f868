// The long press: recognised after holding, and the button's tap kept.
#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/ui/gestures/LongPressGesture.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"

namespace {

// Drives one button through a tap, a 0.4 s hold and a 0.6 s hold, counting the gesture's
// recognized signal and the button's clicked signal. The tap and the short hold each count as a
// tap only. The long hold is recognised once and adds no tap, so the hold that counts lies between
// 400 and 600 ms.
TEST(LongPressGesture, LongPressIsRecognisedAfterHoldingAndKeepsTheTap) {
    zt::test::Driver d;
    auto* screen = new platform::ViewController();
    auto* b = new QPushButton("长按", screen->view());
    b->setGeometry(50, 50, 120, 60);
    d.show(screen);
    auto* g = new platform::LongPressGesture(b);
    int held = 0, taps = 0;
    QObject::connect(g, &platform::LongPressGesture::recognized, [&]() { ++held; });
    QObject::connect(b, &QPushButton::clicked, [&]() { ++taps; });
    d.tap(b);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(taps, 1);
    d.longPress(b, 400);
    EXPECT_EQ(held, 0) << "0.4 s is not long enough";
    EXPECT_EQ(taps, 2);
    d.longPress(b, 600);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(taps, 2) << "the held press is no tap";
}

}  // namespace
