// Timed animations on the platform clock, run in virtual time.
#include <gtest/gtest.h>

#include <QPointer>

#include "platform/ui/layout/Animation.h"
#include "tests/support/Driver.h"

namespace {

using platform::Animation;

// A height of 299 grows to 411 over 500 ms. Half way is 299 + 112 / 2 = 355, give or take 8.
TEST(Animation, MovesTheFrameOverTheDurationThenCompletesOnce) {
    zt::test::Driver d;
    QWidget parent;
    auto* header = new QWidget(&parent);
    header->setGeometry(0, 0, 375, 299);
    int done = 0;
    platform::animateGeometry(header, QRect(0, 0, 375, 411), 500, [&] {
        ++done;
        EXPECT_EQ(header->height(), 411) << "the completion sees the end";
    });
    // The target geometry is the end at once, while the widget itself has not moved yet.
    EXPECT_EQ(platform::targetGeometry(header).height(), 411);
    EXPECT_EQ(header->height(), 299) << "nothing moves before the first frame";

    d.advance(250);
    EXPECT_GT(header->height(), 299);
    EXPECT_LT(header->height(), 411);
    EXPECT_NEAR(header->height(), 355, 8) << "half way at half time (symmetric curve)";
    d.advance(249);
    EXPECT_EQ(done, 0);
    // 250 + 249 = 499 ms is one short; the last millisecond ends it at exactly 411 and completes
    // it.
    d.advance(1);
    EXPECT_EQ(header->height(), 411);
    EXPECT_EQ(done, 1);
    // A further second brings no second completion.
    d.advance(1000);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(platform::targetGeometry(header).height(), 411);
}

TEST(Animation, ANewFrameAnimationReplacesTheRunningOne) {
    zt::test::Driver d;
    QWidget view;
    view.setGeometry(0, 0, 100, 100);
    QStringList order;
    platform::animateGeometry(&view, QRect(0, 0, 100, 300), 500, [&] { order << "first"; });
    d.advance(250);
    const int mid = view.height();
    // Starting a second geometry animation on the same view completes the first at once, leaving
    // the view where it stood.
    platform::animateGeometry(&view, QRect(0, 0, 100, 50), 200, [&] { order << "second"; });
    EXPECT_EQ(order, QStringList{"first"}) << "the replaced one completes at once";
    EXPECT_EQ(view.height(), mid) << "and stops where it was";
    EXPECT_EQ(platform::targetGeometry(&view).height(), 50);
    d.advance(200);
    EXPECT_EQ(view.height(), 50);
    EXPECT_EQ(order, (QStringList{"first", "second"}));
}

TEST(Animation, DiesWithItsOwner) {
    zt::test::Driver d;
    int steps = 0, done = 0;
    auto* owner = new QObject();
    // The animation is owned by `owner`: deleting the owner deletes it and stops both steps and
    // completion.
    QPointer<Animation> a = Animation::start(
        owner, 500, [&](qreal) { ++steps; }, [&] { ++done; });
    d.advance(100);
    EXPECT_GT(steps, 0);
    const int before = steps;
    delete owner;
    EXPECT_TRUE(a.isNull());
    d.advance(1000);
    EXPECT_EQ(steps, before);
    EXPECT_EQ(done, 0);

    // A view deleted half way takes its frame animation with it.
    auto* view = new QWidget();
    // The view is deleted 100 ms into a 300 ms animation, so the completion never comes.
    platform::animateGeometry(view, QRect(0, 0, 10, 10), 300, [&] { ++done; });
    d.advance(100);
    delete view;
    d.advance(1000);
    EXPECT_EQ(done, 0);

    // A completion bound to an owner as well runs only while the owner lives; the view still
    // moves to its end.
    QWidget faded;
    auto* context = new QObject();
    // Both completions are tied to `context`, and deleting it stops them. The opacity and the
    // geometry still reach their ends.
    platform::animateOpacity(&faded, 0, 300, context, [&] { ++done; });
    platform::animateGeometry(&faded, QRect(0, 0, 20, 20), 300, context, [&] { ++done; });
    d.advance(100);
    delete context;
    d.advance(1000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(platform::opacity(&faded), 0);
    EXPECT_EQ(faded.geometry(), QRect(0, 0, 20, 20));
    QObject alive;
    // A fade back to 1 with a living context shows a graphics effect half way, gone again at the
    // end.
    platform::animateOpacity(&faded, 1, 300, &alive, [&] { ++done; });
    d.advance(150);
    EXPECT_NE(faded.graphicsEffect(), nullptr);
    d.advance(150);
    EXPECT_EQ(done, 1);
    // Opaque again, it paints itself, not a copy an effect kept from a frame of the fade.
    EXPECT_EQ(faded.graphicsEffect(), nullptr);
    EXPECT_EQ(platform::opacity(&faded), 1);
}

TEST(Animation, FinishCancelAndZeroDuration) {
    zt::test::Driver d;
    QObject owner;
    QList<qreal> seen;
    int done = 0;
    Animation* a = Animation::start(
        &owner, 500, [&](qreal t) { seen << t; }, [&] { ++done; });
    // finish jumps to t = 1.0 and completes once; the clock running on adds nothing.
    a->finish();
    EXPECT_EQ(seen.last(), 1.0);
    EXPECT_EQ(done, 1);
    d.advance(1000);
    EXPECT_EQ(done, 1);

    seen.clear();
    a = Animation::start(
        &owner, 500, [&](qreal t) { seen << t; }, [&] { ++done; });
    d.advance(100);
    // Cancelled 100 ms in: the last step is below 1.0 and `done` stays 1.
    a->cancel();
    d.advance(1000);
    EXPECT_LT(seen.last(), 1.0);
    EXPECT_EQ(done, 1) << "a cancelled animation does not complete";

    // No duration: the end shows at once, the completion comes after.
    seen.clear();
    Animation::start(
        &owner, 0, [&](qreal t) { seen << t; }, [&] { ++done; });
    // With zero duration the step to 1.0 runs during start. The completion waits for the
    // advance(0), taking `done` from 1 to 2.
    EXPECT_EQ(seen, QList<qreal>{1.0});
    EXPECT_EQ(done, 1);
    d.advance(0);
    EXPECT_EQ(done, 2);
}

TEST(Animation, ValuesColoursAndOpacity) {
    zt::test::Driver d;
    QObject owner;
    QColor colour;
    platform::animateValue<QColor>(&owner, QColor(117, 117, 117, 0), QColor(117, 117, 117, 128),
                                   200, [&](const QColor& c) { colour = c; });
    d.advance(100);
    // The alpha goes from 0 to 128 over 200 ms. At 100 ms it only has to lie between 20 and 108,
    // so the curve need not be linear.
    EXPECT_GT(colour.alpha(), 20);
    EXPECT_LT(colour.alpha(), 108);
    d.advance(100);
    EXPECT_EQ(colour, QColor(117, 117, 117, 128));

    QWidget view;
    EXPECT_EQ(platform::opacity(&view), 1.0);
    platform::animateOpacity(&view, 0, 500);
    d.advance(250);
    // The opacity goes from 1 to 0 over 500 ms, within 0.06 of 0.5 at half time.
    EXPECT_NEAR(platform::opacity(&view), 0.5, 0.06);
    d.advance(250);
    EXPECT_EQ(platform::opacity(&view), 0.0);
}

}  // namespace
