// Tap recognition on views: attaching and detaching, what counts as a tap, double taps and the
// single tap that waits for them, the owner's lifetime and what a screen reader sees.
#include <gtest/gtest.h>

#include <QAccessible>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"

namespace {

using platform::TapGesture;

// Builds one shown screen: two labels stacked 100 points apart in the controller's view, and a
// button inside the first label at its right end (x 150 to 200 of the label's 200). Each test
// starts from a fresh one.
struct Screen {
    zt::test::Driver d;
    platform::ViewController* vc = new platform::ViewController();
    platform::Label* label = nullptr;
    platform::Label* other = nullptr;
    platform::Button* button = nullptr;

    Screen() {
        d.show(vc);
        label = new platform::Label(QStringLiteral("阅读上网指南"), vc->view());
        label->setGeometry(20, 100, 200, 40);
        other = new platform::Label(QStringLiteral("另一个"), vc->view());
        other->setGeometry(20, 200, 200, 40);
        // A button inside the label takes its own taps.
        button = new platform::Button(label);
        button->setTitle(QStringLiteral("按钮"));
        button->setGeometry(150, 0, 50, 40);
        label->show();
        other->show();
        button->show();
    }
    // The driver's tapAt and swipe take points in the window, so a point given in a widget's own
    // coordinates is mapped there first.
    QPoint at(QWidget* w, QPoint p) const { return w->mapTo(d.window(), p); }
};

TEST(TapGesture, CountsTapsOnTheViewAndItsPassiveChildrenOnly) {
    Screen s;
    int taps = 0;
    QPointF where;
    auto* tap = new TapGesture(s.label);
    QObject::connect(tap, &TapGesture::recognized, [&](QPointF p) {
        ++taps;
        where = p;
    });

    // At x 30 the press falls on the label, well left of the button that starts at 150.
    s.d.tapAt(s.at(s.label, {30, 20}));
    EXPECT_EQ(taps, 1);
    // The point comes back in the label's own coordinates, not in the window's.
    EXPECT_EQ(where, QPointF(30, 20));

    int buttonClicks = 0;
    QObject::connect(s.button, &QAbstractButton::clicked, [&] { ++buttonClicks; });
    s.d.tap(s.button);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(taps, 1) << "a button inside takes its own tap";

    // A drag is not a tap; a small wobble is.
    s.d.swipe(s.at(s.label, {10, 20}), s.at(s.label, {60, 20}));
    EXPECT_EQ(taps, 1);
    // Here the finger ends only 8 points across and 4 down from where it went down, so this counts
    // as the second tap.
    s.d.swipe(s.at(s.label, {10, 20}), s.at(s.label, {18, 24}), 2);
    EXPECT_EQ(taps, 2);

    // A press that leaves the view and comes back to lift still moved too far.
    s.d.swipe(s.at(s.label, {10, 20}), s.at(s.other, {10, 20}));
    // The press starts on the label and lifts on the other label, 100 points below.
    EXPECT_EQ(taps, 2);
}

TEST(TapGesture, DetachesAndAttachesToAnotherView) {
    Screen s;
    int taps = 0;
    // Made with the view controller and no view, the recognizer listens to nothing until attach is
    // called.
    auto* tap = new TapGesture(s.vc);
    QObject::connect(tap, &TapGesture::recognized, [&] { ++taps; });
    s.d.tap(s.label);
    EXPECT_EQ(taps, 0) << "made unattached";

    tap->attach(s.label);
    s.d.tap(s.label);
    EXPECT_EQ(taps, 1);
    tap->detach();
    EXPECT_FALSE(tap->isAttached());
    s.d.tap(s.label);
    EXPECT_EQ(taps, 1);

    // Attaching to the other label moves the recognizer there, so the first label's tap is no
    // longer counted.
    tap->attach(s.other);
    s.d.tap(s.label);
    s.d.tap(s.other);
    EXPECT_EQ(taps, 2);
    // Attaching again works without a detach in between.
    tap->attach(s.label);
    s.d.tap(s.other);
    s.d.tap(s.label);
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(tap->view(), s.label);
}

TEST(TapGesture, OwnerAndViewLifetimes) {
    Screen s;
    int taps = 0;
    auto* owner = new QObject();
    // The callback is tied to the owner, while the recognizer itself stays with the label.
    TapGesture* tap = TapGesture::onTap(s.label, owner, [&] { ++taps; });
    s.d.tap(s.label);
    EXPECT_EQ(taps, 1);
    delete owner;
    s.d.tap(s.label);
    EXPECT_EQ(taps, 1) << "the owner is gone";

    // The recognizer goes with the view it was made on.
    QPointer<TapGesture> guard(tap);
    // The guard is empty after this, so the recognizer was deleted together with the label.
    delete s.label;
    EXPECT_TRUE(guard.isNull());

    // A recognizer owned elsewhere outlives a deleted view and can be attached again.
    auto* kept = new TapGesture(s.other, s.vc);
    QObject::connect(kept, &TapGesture::recognized, [&] { ++taps; });
    delete s.other;
    EXPECT_FALSE(kept->isAttached());
    auto* fresh = new platform::Label(QStringLiteral("新"), s.vc->view());
    fresh->setGeometry(0, 300, 100, 40);
    fresh->show();
    kept->attach(fresh);
    s.d.tap(fresh);
    EXPECT_EQ(taps, 2);
}

TEST(TapGesture, SingleTapWaitsForTheDoubleTapToFail) {
    Screen s;
    QStringList seen;
    auto* doubleTap = new TapGesture(s.label);
    doubleTap->setNumberOfTapsRequired(2);
    auto* singleTap = new TapGesture(s.label);
    // The single tap reports only once the double tap has given up.
    singleTap->requireToFail(doubleTap);
    QObject::connect(doubleTap, &TapGesture::recognized, [&] { seen << "double"; });
    QObject::connect(singleTap, &TapGesture::recognized, [&] { seen << "single"; });

    s.d.tap(s.label);
    EXPECT_TRUE(seen.isEmpty()) << "the single tap waits";
    // One millisecond short of the interval, nothing has been reported yet. The single tap comes
    // exactly at the interval.
    s.d.advance(TapGesture::kMultiTapIntervalMs - 1);
    EXPECT_TRUE(seen.isEmpty());
    s.d.advance(1);
    EXPECT_EQ(seen, QStringList{"single"});

    seen.clear();
    s.d.tap(s.label);
    // The second tap comes 200 ms after the first. The test takes this to be inside the interval,
    // so the two join into a double tap.
    s.d.advance(200);
    s.d.tap(s.label);
    s.d.advance(1000);
    EXPECT_EQ(seen, QStringList{"double"}) << "no single tap once the double tap is recognised";

    // Two taps further apart than the interval are two single taps.
    seen.clear();
    s.d.tap(s.label);
    // Ten milliseconds past the interval, the double tap has already failed, so each tap reports
    // alone.
    s.d.advance(TapGesture::kMultiTapIntervalMs + 10);
    s.d.tap(s.label);
    s.d.advance(1000);
    EXPECT_EQ(seen, (QStringList{"single", "single"}));
}

TEST(TapGesture, AnAttachedViewIsAButtonToAScreenReader) {
    Screen s;
    // The label starts with a role other than button.
    QAccessibleInterface* before = QAccessible::queryAccessibleInterface(s.other);
    ASSERT_TRUE(before);
    EXPECT_NE(before->role(), QAccessible::Button);

    int taps = 0;
    // Attaching turns the label into a button for a screen reader. The label's text stays its
    // name, and its press action goes through the recognizer like a tap.
    auto* tap = new TapGesture(s.other, s.vc);
    QObject::connect(tap, &TapGesture::recognized, [&] { ++taps; });
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(s.other);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("另一个"));
    ASSERT_TRUE(iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1);

    tap->detach();
    // Detaching gives the label back its earlier role.
    EXPECT_NE(QAccessible::queryAccessibleInterface(s.other)->role(), QAccessible::Button);
}

}  // namespace
