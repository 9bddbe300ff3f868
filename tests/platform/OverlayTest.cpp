// The overlay base: laid over a navigation controller's whole view, dimming faded or slid in and
// out over 0.2 s, taps that controls do not take reaching the dimming, the confirm subscription.
#include <gtest/gtest.h>

#include <QPointer>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/Overlay.h"
#include "tests/support/Driver.h"

namespace {

using platform::Overlay;

// A picker-like overlay: a title label, a wheel and "确定" along the bottom.
class Sheet : public Overlay {
public:
    // Installs the confirm button through setConfirmButton before adding the title and wheel. The
    // wheel gets one component of five rows, so componentView(0) exists for the tap cases below.
    explicit Sheet(Transition t) : Overlay(t) {
        auto* confirm = new platform::Button(this);
        confirm->setTitle(QStringLiteral("确定"));
        setConfirmButton(confirm);
        title = new platform::Label(QStringLiteral("入学时间"), this);
        wheel = new platform::PickerView(this);
        // The row-count callback ignores its component index and answers 5 for every component.
        wheel->setRowCount(this, [](int) { return 5; });
        wheel->setNumberOfComponents(1);
    }
    platform::Label* title;
    platform::PickerView* wheel;

protected:
    // Stacks the controls up from the bottom edge: the 44-high button at the bottom, the 216-high
    // wheel 10 above it (54 = 44 + 10), and the 30-high title above the wheel on the left half.
    // For a height of 667 that puts the button at y 623, the wheel at 397 and the title at 367. It
    // runs only on a resize, so the places are set once showOver gives the overlay its size.
    void resizeEvent(QResizeEvent*) override {
        confirmButton()->setGeometry(0, height() - 44, width(), 44);
        wheel->setGeometry(0, height() - 54 - 216, width(), 216);
        title->setGeometry(0, height() - 54 - 216 - 30, width() / 2, 30);
    }
};

// The driver is declared first because nav's initialiser uses it, and members are built in
// declaration order.
struct Screen {
    zt::test::Driver d;
    platform::NavigationController* nav = d.showInNavigation(new platform::ViewController());
};

TEST(Overlay, FadesInOverTheWholeNavigationViewAndOutThenGoes) {
    Screen s;
    // A QPointer, so the test can see the overlay being deleted after it is dismissed instead of
    // holding a dangling pointer.
    QPointer<Sheet> sheet = new Sheet(Overlay::Transition::Fade);
    sheet->showOver(s.nav);
    EXPECT_EQ(sheet->parentWidget(), s.nav->view());
    EXPECT_EQ(sheet->geometry(), s.nav->view()->rect());
    // Maps a point inside the navigation bar to window coordinates. If childAt lands on the sheet
    // or one of its children, the overlay lies over the bar as well as the content.
    const QPoint onBar = s.nav->navigationBar()->mapTo(s.d.window(), QPoint(100, 20));
    QWidget* hit = s.d.window()->childAt(onBar);
    EXPECT_TRUE(hit == sheet || sheet->isAncestorOf(hit)) << "the bar is covered too";

    // The fade starts fully clear. It is halfway at 100 ms and reaches dimmingColor at 200 ms.
    EXPECT_EQ(sheet->dimming().alpha(), 0);
    sheet->pop();
    s.d.advance(100);
    EXPECT_GT(sheet->dimming().alpha(), 0);
    EXPECT_LT(sheet->dimming().alpha(), Overlay::dimmingColor().alpha());
    s.d.advance(100);
    EXPECT_EQ(sheet->dimming(), Overlay::dimmingColor());
    EXPECT_EQ(Overlay::dimmingColor().red(), 117);
    EXPECT_NEAR(Overlay::dimmingColor().alphaF(), 0.5, 0.01);

    int dismissed = 0;
    QObject::connect(sheet, &Overlay::dismissed, [&] { ++dismissed; });
    // The second dismiss comes while the first fade-out is running. The count of 1 below shows it
    // starts no second fade and emits no second signal.
    sheet->dismiss();
    sheet->dismiss();
    // At 199 ms the overlay is still shown. At 200 ms it has emitted dismissed and has been
    // deleted.
    s.d.advance(199);
    EXPECT_TRUE(sheet && sheet->isVisible()) << "still fading out";
    s.d.advance(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(sheet.isNull()) << "removed and deleted";
}

TEST(Overlay, TapsTheControlsDoNotTakeReachTheDimming) {
    struct Case {
        const char* where;
        bool tapBlankDismiss;
        bool closes;
    };
    // Taps on the dimming and on the label count as blank taps, because the label does not take
    // the press. The button and the wheel take theirs. The overlay closes only for a blank tap
    // with tapBlankDismiss on.
    const Case cases[] = {
        {"dimming", true, true}, {"dimming", false, false}, {"label", true, true},
        {"button", true, false}, {"wheel", true, false},
    };
    for (const Case& c : cases) {
        Screen s;
        QPointer<Sheet> sheet = new Sheet(Overlay::Transition::Fade);
        sheet->setTapBlankDismiss(c.tapBlankDismiss);
        sheet->showOver(s.nav);
        sheet->pop();
        // Lets the pop finish before tapping, so taps hit a fully shown overlay.
        s.d.advance(Overlay::kDurationMs);
        int blank = 0;
        QObject::connect(sheet, &Overlay::blankTapped, [&] { ++blank; });
        const QString where = c.where;
        // A window point far above the controls, which are anchored to the bottom.
        if (where == "dimming") s.d.tapAt(QPoint(100, 100));
        if (where == "label") s.d.tap(sheet->title);
        if (where == "button") s.d.tap(sheet->confirmButton());
        if (where == "wheel") s.d.tap(sheet->wheel->componentView(0));
        // Gives a fade-out started by the tap its full duration, so a closing overlay is already
        // deleted when it is checked.
        s.d.advance(Overlay::kDurationMs);
        EXPECT_EQ(sheet.isNull(), c.closes) << c.where << " " << c.tapBlankDismiss;
        // Blank taps are checked only on overlays that survive. Dimming with dismissal off gives
        // 1; button and wheel give 0.
        if (sheet) EXPECT_EQ(blank, where == "dimming" || where == "label" ? 1 : 0) << c.where;
    }
}

TEST(Overlay, ConfirmSubscriptionsLiveAsLongAsTheOverlayAndTheirOwner) {
    Screen s;
    QPointer<Sheet> sheet = new Sheet(Overlay::Transition::Fade);
    sheet->showOver(s.nav);
    sheet->pop();
    int confirmed = 0, other = 0;
    auto* owner = new QObject();
    // This subscription ends when owner is deleted. The one tied to nav lives on, so the second
    // tap counts only other.
    sheet->onConfirm(owner, [&] { ++confirmed; });
    sheet->onConfirm(s.nav, [&] { ++other; });
    // The driver's tap by title reports whether a matching control was found. Once the overlay is
    // gone, the last tap returns false.
    ASSERT_TRUE(s.d.tap(QStringLiteral("确定")));
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(sheet) << "confirming alone never closes it";
    delete owner;
    s.d.tap(QStringLiteral("确定"));
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(other, 2);
    sheet->dismiss();
    s.d.advance(Overlay::kDurationMs);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_FALSE(s.d.tap(QStringLiteral("确定")));
}

TEST(Overlay, SlidesUpFromBelowAndBackDown) {
    Screen s;
    const int h = s.nav->view()->height();
    QPointer<Sheet> sheet = new Sheet(Overlay::Transition::Slide);
    sheet->showOver(s.nav);
    EXPECT_EQ(sheet->geometry().top(), h) << "starts just below the bottom edge";
    EXPECT_EQ(sheet->dimming(), Overlay::dimmingColor());
    sheet->pop();
    s.d.advance(100);
    EXPECT_GT(sheet->geometry().top(), 0);
    EXPECT_LT(sheet->geometry().top(), h);
    s.d.advance(100);
    EXPECT_EQ(sheet->geometry(), s.nav->view()->rect());
    sheet->dismiss();
    s.d.advance(100);
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->geometry().top(), 0);
    s.d.advance(100);
    EXPECT_TRUE(sheet.isNull());
}

}  // namespace
