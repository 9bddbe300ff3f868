// Screens, navigation, modal presentation, the tab bar and root switching, driven through the
// window as a person would.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <QProcess>
#include <QTimer>

#include <QTest>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ZTAlertController.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/lists/CarouselView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ScreenFactory.h"
#include "platform/ui/screens/TabBarController.h"
#include "platform/ui/screens/Window.h"
#include "tests/support/Driver.h"
#include "tests/support/Pictures.h"

using platform::NavigationController;
using platform::TabBarController;
using platform::ViewController;

namespace {

// A screen that writes its life-cycle calls into a shared journal and offers one button.
class Probe : public ViewController {
public:
    // The name becomes the title, which the navigation bar shows for this screen. The journal is
    // not owned and may be null, in which case nothing is written.
    Probe(QString name, QStringList* journal, QObject* parent = nullptr)
        : ViewController(parent), name_(std::move(name)), journal_(journal) {
        setTitle(name_);
    }
    // Null until viewDidLoad runs, so a test that reads it needs the screen's view loaded first,
    // by showing the screen or by asking for view().
    QPushButton* button = nullptr;
    // Hooks that the tests set. An empty hook does nothing, and each one is read when its event
    // comes, so it can be set or replaced after the screen is shown.
    std::function<void()> onTap;
    std::function<void()> onAppear;
    std::function<void()> onDisappear;

protected:
    void viewDidLoad() override {
        log("load");
        auto* layout = new QVBoxLayout(view());
        // The button's text, name plus "-button", is what the tests look it up by, for example
        // "B-button".
        button = new QPushButton(name_ + "-button", view());
        layout->addWidget(button);
        layout->addStretch();
        // With this as the context, the connection goes when the screen is deleted, and onTap is
        // read on each click rather than captured here.
        connect(button, &QPushButton::clicked, this, [this]() {
            if (onTap) onTap();
        });
    }
    void viewWillAppear(bool) override { log("willAppear"); }
    // The hook runs after the entry is written, so anything it does, such as hiding a bar, comes
    // after didAppear in the journal.
    void viewDidAppear(bool) override {
        log("didAppear");
        if (onAppear) onAppear();
    }
    void viewWillDisappear(bool) override { log("willDisappear"); }
    void viewDidDisappear(bool) override {
        log("didDisappear");
        if (onDisappear) onDisappear();
    }

private:
    // Entries read "name:event", for example "B:willAppear", and tests compare the whole list in
    // order.
    void log(const char* what) {
        if (journal_) journal_->append(name_ + ":" + what);
    }
    QString name_;
    QStringList* journal_;
};

// The journal is cleared between steps, so each comparison holds only the calls made by that step.
TEST(NavigationController, PushAndPopRunTheLifeCycleInOrderAndDeletePoppedScreens) {
    zt::test::Driver d;
    QStringList j;
    auto* a = new Probe("A", &j);
    auto* nav = d.showInNavigation(a);
    EXPECT_EQ(j, QStringList({"A:load", "A:willAppear", "A:didAppear"}));
    EXPECT_EQ(nav->navigationBar()->titleText(), "A");
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);

    j.clear();
    // A QPointer becomes null when the screen is deleted, which is how the test sees that a popped
    // screen goes away.
    QPointer<Probe> b = new Probe("B", &j);
    nav->pushViewController(b, true);
    // The push is animated, so settling lets it finish before the did-calls are checked.
    d.settle();
    // B loads before A hears anything, and both will-calls come before both did-calls: A then B
    // each time.
    EXPECT_EQ(j, QStringList({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear",
                              "B:didAppear"}));
    EXPECT_EQ(d.navigationStackNames().size(), 2);
    EXPECT_EQ(d.topViewController(), b.data());
    EXPECT_EQ(b->navigationController(), nav);
    ASSERT_NE(d.find("B-button"), nullptr);
    EXPECT_EQ(d.find("A-button"), nullptr) << "the covered screen is out of sight";

    j.clear();
    ASSERT_NE(nav->navigationBar()->backButton(), nullptr);
    d.tap(nav->navigationBar()->backButton());
    EXPECT_EQ(j, QStringList({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    // The QPointer is null only once the deletion has really happened, not merely when the screen
    // has been taken off the stack.
    EXPECT_TRUE(b.isNull()) << "a popped screen is deleted once the event loop turns";
    EXPECT_EQ(nav->viewControllers().size(), 1);
    // With only the root left, a pop returns nullptr and the stack keeps its one screen.
    EXPECT_EQ(nav->popViewController(false), nullptr) << "the root is never popped";
}

// The screens are built with a null journal, so nothing is logged here.
TEST(NavigationController, PopToRootAndBackSwipe) {
    zt::test::Driver d;
    auto* nav = d.showInNavigation(new Probe("A", nullptr));
    nav->pushViewController(new Probe("B", nullptr), false);
    nav->pushViewController(new Probe("C", nullptr), false);
    EXPECT_EQ(nav->viewControllers().size(), 3);
    // From three screens to two: C is taken off.
    d.swipeBack();
    EXPECT_EQ(nav->viewControllers().size(), 2) << "a swipe to the right from anywhere goes back";
    // A short or vertical drag is no back swipe.
    d.swipe(QPoint(100, 300), QPoint(130, 300));
    // Eighty points to the right but two hundred down is more vertical than sideways, so the stack
    // stays at two.
    d.swipe(QPoint(100, 200), QPoint(180, 400));
    EXPECT_EQ(nav->viewControllers().size(), 2);
    nav->pushViewController(new Probe("D", nullptr), false);
    // From A, B and D, popToRoot returns the two it removes, B and D, and leaves A.
    const auto removed = nav->popToRootViewController(true);
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    // The pop is animated; once it settles, A's button can be found again.
    d.settle();
    EXPECT_TRUE(d.find("A-button"));
}

// The second half of a double tap on "返回" lands on the back button of the screen the first half
// uncovered: it is no second tap.
TEST(NavigationController, ADoubleTapOnBackGoesBackOnce) {
    zt::test::Driver d;
    auto* nav = d.showInNavigation(new Probe("A", nullptr));
    nav->pushViewController(new Probe("B", nullptr), false);
    nav->pushViewController(new Probe("C", nullptr), false);
    d.settle();
    // Found by object name rather than by text, so the lookup does not depend on the bar's label.
    QWidget* back = d.window()->findChild<QWidget*>("navigationBackButton");
    ASSERT_TRUE(back);
    // Both halves of the double click fall on the same window point, the centre of C's back
    // button.
    QTest::mouseDClick(d.window()->windowHandle(), Qt::LeftButton, {},
                       back->mapTo(d.window(), back->rect().center()));
    d.settle();
    // From three screens to two: only the first half went back, and the second landed on B's
    // screen without counting as a tap.
    EXPECT_EQ(nav->viewControllers().size(), 2);
    // Looked up again instead of reusing back, because the bar now shows B's screen.
    d.tap(d.window()->findChild<QWidget*>("navigationBackButton"));
    EXPECT_EQ(nav->viewControllers().size(), 1) << "a later tap goes back";
}

// A screen opens at once under the finger: the second half of a double tap that opened it lands
// on the new screen (a push, a full-screen presentation) and is no tap there. A double
// tap that stays on one screen reaches its widget as before.
TEST(NavigationController, TheSecondHalfOfADoubleTapStaysOnTheScreenOfTheFirst) {
    zt::test::Driver d;
    auto* a = new Probe("A", nullptr);
    auto* nav = d.showInNavigation(a);
    d.settle();
    int aTaps = 0;
    int bTaps = 0;
    // Double-clicks at the centre of A's button in window coordinates and settles, so any screen
    // the first half opens is in place before the checks.
    auto doubleTapA = [&] {
        QTest::mouseDClick(d.window()->windowHandle(), Qt::LeftButton, {},
                           a->button->mapTo(d.window(), a->button->rect().center()));
        d.settle();
    };
    // Sets A's button to count a tap and open a fresh B through the given function. Loading B's
    // view first puts B's button under the finger at once, so the second half would land on it.
    auto openB = [&](auto open) {
        // open is captured by value because the handler runs long after openB has returned and its
        // parameter is gone.
        a->onTap = [&, open] {
            ++aTaps;
            auto* b = new Probe("B", nullptr);
            (void)b->view();
            b->onTap = [&] { ++bTaps; };
            open(b);
        };
    };

    // Case one: the first half pushes B. A counts one tap, B counts none, and the stack holds two
    // screens.
    openB([&](Probe* b) { nav->pushViewController(b, false); });
    doubleTapA();
    EXPECT_EQ(aTaps, 1);
    EXPECT_EQ(bTaps, 0) << "pushed";
    EXPECT_EQ(nav->viewControllers().size(), 2);
    // Back to A alone, so the next case starts from the same screen.
    nav->popViewController(false);
    d.settle();

    // Case two: the first half presents B full screen, without animation, and B again gets no tap.
    openB([&](Probe* b) { a->presentViewController(b, false); });
    doubleTapA();
    EXPECT_EQ(aTaps, 2);
    EXPECT_EQ(bTaps, 0) << "presented";
    ASSERT_EQ(d.window()->presentedViewControllers().size(), 1);
    // The single presented screen is dismissed so that the last case runs on A alone.
    d.window()->presentedViewControllers().first()->dismissViewController(false);
    d.settle();

    // Now nothing opens, so both halves of the double click land on A's button and the count goes
    // from 2 to 4.
    a->onTap = [&] { ++aTaps; };
    doubleTapA();
    EXPECT_EQ(aTaps, 4) << "both halves on the screen that stays";
}

// Content that moves sideways under a drag takes a drag to the right before the back swipe does;
// the same drag on the rest of the screen still goes back.
struct SidewaysCase {
    // Shown as the parameter's name in test output through PrintTo and the suite's name generator.
    const char* name;
    // Builds the widget as a child of the given parent and returns it; SidewaysScreen then places
    // it.
    std::function<QWidget*(QWidget* parent)> make;
    // True when a rightward drag over the widget still goes back, so the test stops after the
    // first swipe.
    bool swipeOnItGoesBack;
};

void PrintTo(const SidewaysCase& c, std::ostream* os) {
    *os << c.name;
}

class BackSwipeOver : public ::testing::TestWithParam<SidewaysCase> {};

// A pushed screen with the case's widget across its top 200 points and nothing below.
class SidewaysScreen : public ViewController {
public:
    explicit SidewaysScreen(const SidewaysCase& c) : make_(c.make) {}

protected:
    // The widget covers the top 200 points of a 375-wide view, so a swipe at y 100 starts on it
    // and one at y 400 starts on bare view.
    void viewDidLoad() override { make_(view())->setGeometry(0, 0, 375, 200); }

private:
    std::function<QWidget*(QWidget*)> make_;
};

// A carousel source with three items. A widget handed back for reuse is returned as it is;
// otherwise a new child of the carousel is made.
struct ThreePages : platform::CarouselDataSource {
    int numberOfItems(platform::CarouselView*) override { return 3; }
    QWidget* viewForItem(platform::CarouselView* c, int, QWidget* reusing) override {
        return reusing ? reusing : new QWidget(c);
    }
};

// Content wider than the view lets it move sideways unless scrolling is turned off. Paging makes a
// 1125-wide content three pages of a 375-wide view.
QWidget* scrollView(QWidget* parent, QSizeF content, bool paging = false, bool enabled = true) {
    auto* s = new platform::ScrollView(parent);
    s->setContentSize(content);
    s->setPagingEnabled(paging);
    s->setScrollEnabled(enabled);
    return s;
}

// The zoom view goes in empty; only its size at scale one decides how far the picture can move.
QWidget* picture(QWidget* parent, QSizeF size) {
    auto* z = new platform::ZoomScrollView(parent);
    z->setZoomView(new QWidget());
    z->setContentSizeAtScaleOne(size);
    return z;
}

TEST_P(BackSwipeOver, WidgetsThatMoveSidewaysKeepTheirDrag) {
    zt::test::Driver d;
    auto* nav = d.showInNavigation(new Probe("A", nullptr));
    auto* screen = new SidewaysScreen(GetParam());
    nav->pushViewController(screen, false);
    d.settle();
    // Starts 40 points in from the screen's left edge at height y and ends 335 points along and 10
    // down: a drag of 295 to the right that is almost level.
    const auto swipeAcross = [&](int y) {
        const QPoint at = screen->view()->mapTo(d.window(), QPoint(0, y));
        d.swipe(at + QPoint(40, 0), at + QPoint(335, 10));
    };
    swipeAcross(100);
    // For widgets that let the drag through, one swipe is enough to show that it went back.
    if (GetParam().swipeOnItGoesBack) {
        EXPECT_EQ(nav->viewControllers().size(), 1);
        return;
    }
    // ASSERT, so that if the first swipe already went back the second one is not tried on a
    // one-screen stack.
    ASSERT_EQ(nav->viewControllers().size(), 2) << "the drag was the widget's";
    // y 400 lies below the 200-point widget, on the plain view of the screen.
    swipeAcross(400);
    EXPECT_EQ(nav->viewControllers().size(), 1) << "the rest of the screen still goes back";
}

INSTANTIATE_TEST_SUITE_P(
    NavigationController, BackSwipeOver,
    ::testing::Values(SidewaysCase{"AListWiderThanItself",
                                   [](QWidget* p) {
                                       // Content twice the view's width, so the list can move
                                       // sideways and keeps the drag.
                                       return scrollView(p, {750, 200});
                                   },
                                   false},
                      SidewaysCase{"APagerOfThreePages",
                                   [](QWidget* p) {
                                       // Three pages of 375 points with paging on.
                                       return scrollView(p, {1125, 200}, true);
                                   },
                                   false},
                      SidewaysCase{"ACarousel",
                                   [](QWidget* p) {
                                       // Static, so the source outlives each carousel that points
                                       // at it.
                                       static ThreePages pages;
                                       auto* c = new platform::CarouselView(p);
                                       c->setDataSource(&pages);
                                       c->reloadData();
                                       return static_cast<QWidget*>(c);
                                   },
                                   false},
                      SidewaysCase{"APictureWiderThanItsView",
                                   [](QWidget* p) {
                                       return picture(p, {750, 200});
                                   },
                                   false},
                      SidewaysCase{"AListThatFitsSideways",
                                   [](QWidget* p) {
                                       // As wide as the view and only taller, so there is nothing
                                       // to move sideways and the drag goes back.
                                       return scrollView(p, {375, 900});
                                   },
                                   true},
                      SidewaysCase{"AWideListThatDoesNotScroll",
                                   [](QWidget* p) {
                                       // Wide enough to move sideways, but with scrolling off it
                                       // does not take the drag.
                                       return scrollView(p, {750, 200}, false, false);
                                   },
                                   true},
                      SidewaysCase{"APictureThatMovesOnlyUpAndDown",
                                   [](QWidget* p) {
                                       // Even though it moves only up and down, the picture still
                                       // keeps the rightward drag, unlike the list that fits
                                       // sideways.
                                       return picture(p, {375, 600});
                                   },
                                   false},
                      SidewaysCase{"APictureThatFitsItsView",
                                   [](QWidget* p) {
                                       // Exactly the view's size, so the picture cannot move and
                                       // the drag goes back.
                                       return picture(p, {375, 200});
                                   },
                                   true},
                      SidewaysCase{"PlainContent", [](QWidget* p) { return new QWidget(p); },
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationController, BarIsShownAgainForEachScreenThatComesToTheTop) {
    zt::test::Driver d;
    auto* a = new Probe("A", nullptr);
    auto* nav = d.showInNavigation(a);
    auto* web = new Probe("Web", nullptr);
    // The screen hides the bar only when it has appeared; the captured pointer is the screen
    // itself.
    web->onAppear = [web]() { web->navigationController()->setNavigationBarHidden(true, false); };
    nav->pushViewController(web, false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // Once A comes back to the top, the bar shows again without A asking for it.
    nav->popViewController(false);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_TRUE(nav->navigationBar()->isVisible());
}

TEST(NavigationController, BarItemsShowTextAndRunTheirAction) {
    zt::test::Driver d;
    auto* a = new Probe("A", nullptr);
    d.showInNavigation(a);
    int submitted = 0;
    auto* item = new platform::BarButtonItem(QStringLiteral("提交"));
    // The action is tied to A, and tapping the item by its text runs it once.
    item->setAction(a, [&]() { ++submitted; });
    a->navigationItem()->setRightBarButtonItem(item);
    d.settle();
    // The driver's tap by text returns whether it found something to tap.
    ASSERT_TRUE(d.tap(QStringLiteral("提交")));
    EXPECT_EQ(submitted, 1);
    // A title set on the item reaches the bar's title while the screen is showing.
    a->navigationItem()->setTitle(QStringLiteral("个人资料"));
    EXPECT_EQ(a->navigationController()->navigationBar()->titleText(), QStringLiteral("个人资料"));
}

TEST(NavigationController, ModalPresentationCoversAndUncoversWithCompletions) {
    zt::test::Driver d;
    QStringList j;
    auto* a = new Probe("A", &j);
    auto* nav = d.showInNavigation(a);
    j.clear();
    auto* m = new Probe("M", &j);
    bool presented = false;
    // The completion has run by the time the call returns, even with animation, which is what the
    // next check relies on.
    a->presentViewController(new NavigationController(m), true, [&]() { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_EQ(j, QStringList({"A:willDisappear", "M:load", "M:willAppear", "A:didDisappear",
                              "M:didAppear"}));
    // The presentation hangs on the navigation controller that holds A, not on A, and it is the
    // navigation controller wrapping M.
    EXPECT_EQ(nav->presentedViewController(), m->navigationController());
    EXPECT_EQ(m->presentingViewController(), nav);
    EXPECT_EQ(d.topViewController(), m);
    // The driver's current navigation controller is now the presented one, not the one beneath it.
    EXPECT_EQ(d.navigationController(), m->navigationController());

    // A second presentation over a screen that already presents one is refused.
    a->presentViewController(new Probe("X", &j), false);
    // The refused presentation leaves M on top.
    EXPECT_EQ(d.topViewController(), m);

    j.clear();
    bool dismissed = false;
    QPointer<Probe> gone = m;
    m->dismissViewController(true, [&]() { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(j, QStringList({"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear"}));
    // M's deletion is seen only after settling.
    d.settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(d.topViewController(), a);
}

TEST(NavigationController, AnAlertDoesNotMakeTheScreenDisappear) {
    zt::test::Driver d;
    QStringList j;
    auto* a = new Probe("A", &j);
    d.showInNavigation(a);
    j.clear();
    // An alert is presented over A without any will/did disappear calls, so the journal stays
    // empty.
    a->presentViewController(ZTAlertController::errorMessage("x"), true);
    EXPECT_TRUE(j.isEmpty());
    ASSERT_TRUE(d.tapAlertAction(QStringLiteral("确定")));
    EXPECT_TRUE(j.isEmpty());
    // After its action is tapped, no alert is left showing.
    EXPECT_EQ(d.alert(), nullptr);
}

// A tab root that shows the tab bar while it is in sight, and a pushed screen that hides it.
TEST(NavigationController, TabBarHiddenByAPushedScreenAndShownAgainByTheTabRoot) {
    zt::test::Driver d;
    auto* tabs = new TabBarController();
    auto* home = new Probe("首页", nullptr);
    auto* me = new Probe("我的", nullptr);
    // The tab root shows the bar with animation each time it appears and hides it with animation
    // each time it disappears; the pointer captured is home itself.
    home->onAppear = [home]() { home->tabBarController()->setTabBarHidden(false, true); };
    home->onDisappear = [home]() { home->tabBarController()->setTabBarHidden(true, true); };
    auto* homeNav = new NavigationController(home);
    homeNav->tabBarItem()->setTitle(QStringLiteral("首页"));
    auto* meNav = new NavigationController(me);
    meNav->tabBarItem()->setTitle(QStringLiteral("我的"));
    tabs->setViewControllers({homeNav, meNav});
    d.show(tabs);
    EXPECT_EQ(d.tabBarController(), tabs);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_FALSE(tabs->isTabBarHidden());
    ASSERT_EQ(tabs->tabBar()->count(), 2);

    // Home disappears under the pushed screen, so its hook hides the bar.
    homeNav->pushViewController(new Probe("detail", nullptr), true);
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    // Home reappears and starts the bar's rise; the bar is marked shown at once while its height
    // is still short of full.
    d.swipeBack();
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    // Shown with animation, the bar rises from the bottom edge.
    EXPECT_LT(tabs->tabBar()->height(), platform::TabBar::kHeight);
    // Halfway through the animation the height lies strictly between 0 and full.
    d.advance(TabBarController::kBarAnimationMs / 2);
    EXPECT_GT(tabs->tabBar()->height(), 0);
    EXPECT_LT(tabs->tabBar()->height(), platform::TabBar::kHeight);
    // A further full duration, one and a half in all, leaves the bar at its full height.
    d.advance(TabBarController::kBarAnimationMs);
    EXPECT_EQ(tabs->tabBar()->height(), platform::TabBar::kHeight);
    // Hidden again before it is up: at once, and the next showing starts from the bottom.
    homeNav->pushViewController(new Probe("detail", nullptr), true);
    // The hide is at once even though the bar was still rising.
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    // Shown without animation, the bar is at full height straight away.
    tabs->setTabBarHidden(false, false);
    EXPECT_EQ(tabs->tabBar()->height(), platform::TabBar::kHeight) << "without animation: at once";
    // Back to home alone before the tab switch.
    homeNav->popViewController(false);

    // Tapping the second tab's button selects index 1 and shows the root of that tab's stack.
    d.tap(tabs->tabBar()->button(1));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(d.topViewController(), me);
    EXPECT_TRUE(me->isShowing());
    EXPECT_FALSE(home->isShowing());
}

// The old root's own button asks for the switch; the old root and what it presents must go
// away without being touched after they are deleted.
TEST(NavigationController, RootSwitchFromInsideTheOldRootsCallbacks) {
    zt::test::Driver d;
    auto* a = new Probe("old", nullptr);
    // QPointers show whether the old navigation controller and its modal have been deleted.
    QPointer<NavigationController> oldNav = d.showInNavigation(a);
    QPointer<ViewController> modal = new Probe("modal", nullptr);
    a->presentViewController(modal, false);
    // The cast holds because the modal was made as a Probe just above.
    auto* m = static_cast<Probe*>(modal.data());
    // The switch happens inside the modal's own click handler, so the old root and the modal lose
    // their place while that handler is still running.
    m->onTap = [&]() { d.window()->setRootViewController(new Probe("new", nullptr)); };
    ASSERT_TRUE(d.tap(QStringLiteral("modal-button")));
    // Settling lets the deferred deletions happen, after which both pointers are null.
    d.settle();
    EXPECT_TRUE(oldNav.isNull());
    EXPECT_TRUE(modal.isNull());
    ASSERT_TRUE(d.find(QStringLiteral("new-button")));

    // From an alert's handler and from a HUD completion, too.
    auto* n = static_cast<Probe*>(d.window()->rootViewController());
    // The action is tied to the new root and replaces that same root from within the alert's
    // handler.
    auto* alert = new platform::AlertController("t", "m");
    alert->addAction("switch", platform::AlertAction::Style::Default, n,
                     [&]() { d.window()->setRootViewController(new Probe("third", nullptr)); });
    n->presentViewController(alert, false);
    ASSERT_TRUE(d.tapAlertAction("switch"));
    ASSERT_TRUE(d.find(QStringLiteral("third-button")));
    auto* third = d.window()->rootViewController();
    // The HUD is shown over the third root, and its completion replaces that root.
    ZTHub::success(
        "ok", 1, [&]() { d.window()->setRootViewController(new Probe("fourth", nullptr)); }, third);
    // Advancing 1000 ms of driver time lets the HUD end and its completion run.
    d.advance(1000);
    EXPECT_TRUE(d.find(QStringLiteral("fourth-button")));
    // The switches leave no alert behind.
    EXPECT_EQ(d.alert(), nullptr);
}

TEST(NavigationController, LifeCycleEventsFollowTheApplicationState) {
    struct Recorder : platform::ApplicationDelegate {
        QStringList calls;
        bool didFinishLaunching(const QVariantMap&) override {
            calls << "launch";
            return true;
        }
        void willResignActive() override { calls << "resign"; }
        void didEnterBackground() override { calls << "background"; }
        void willEnterForeground() override { calls << "foreground"; }
        void didBecomeActive() override { calls << "active"; }
        void willTerminate() override { calls << "terminate"; }
    } rec;
    auto& app = platform::Application::shared();
    // Resets the shared application so state from other tests does not reach this one.
    app.reset();
    app.setDelegate(&rec);
    // Launching gives "launch", then "active".
    app.launch();
    // Going inactive gives "resign"; coming back active gives "active".
    app.simulateState(Qt::ApplicationInactive);
    app.simulateState(Qt::ApplicationActive);
    // Suspending from active gives "resign" and then "background"; coming back gives "foreground"
    // and then "active".
    app.simulateState(Qt::ApplicationSuspended);
    app.simulateState(Qt::ApplicationActive);
    app.terminate();
    EXPECT_EQ(rec.calls, QStringList({"launch", "active", "resign", "active", "resign",
                                      "background", "foreground", "active", "terminate"}));
    // Reset again, because the delegate is a local that is gone once the test returns.
    app.reset();
}

// The desktop session ends an application with SIGTERM: it quits like a closed window, its
// event loop ending and willTerminate running, instead of dying where it stands.
TEST(Application, ASigtermQuitsTheApplicationAsAClosedWindowDoes) {
    struct Recorder : platform::ApplicationDelegate {
        QStringList calls;
        void willTerminate() override { calls << "terminate"; }
    } rec;
    auto& app = platform::Application::shared();
    app.reset();
    app.setDelegate(&rec);
    app.launch();
    // The handler is installed before the loop runs; the second call must not install a second
    // one.
    app.quitOnTerminationSignal();
    app.quitOnTerminationSignal();  // once per process
    // Raised from a zero-delay timer, so the signal arrives only after the event loop has started.
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    // Only if the signal never arrives: the loop then ends with another code.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(7); });
    // A signal-driven quit ends the loop with 0, and the backstop's 7 tells it apart.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(rec.calls, QStringList{"terminate"});
    app.reset();
}

// A SIGTERM while pictures decode ends the process through the same end as a closed window: the
// event loop ends, the application object goes, and its end drops the picture work without
// waiting for the decodings that run. The test runs itself as a child whose picture threads are
// held for good, sends it SIGTERM once it is ready, and waits for its end (the bound only stops a
// child that never ends).
TEST(Application, ASigtermEndsTheProcessWhilePicturesDecode) {
    // The variable is set only in the child this test starts below, so this branch runs only
    // there.
    if (qEnvironmentVariableIsSet("ZT_SIGTERM_CHILD")) {
        platform::Application::shared().quitOnTerminationSignal();
        new zt::test::HeldPictureThreads();   // never let go
        platform::dispatch::decoding([] {});  // queued behind them
        // "ready" is printed only once the loop is running with the handler installed, so the
        // parent's signal cannot arrive too early.
        QTimer::singleShot(0, [] {
            std::puts("ready");
            std::fflush(stdout);
        });
        // Blocks until the SIGTERM ends the loop.
        QCoreApplication::exec();
        return;  // the test binary's main then ends as the application's does
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZT_SIGTERM_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The same test binary, filtered to this one test, so the child runs the branch above.
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=Application.ASigtermEndsTheProcessWhilePicturesDecode")});
    QByteArray out;
    // Reads until "ready" is seen, the child has ended, or 60 s pass with no new output.
    while (!out.contains("ready\n") && child.state() != QProcess::NotRunning &&
           child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready\n")) << out.toStdString();
    child.terminate();  // SIGTERM
    ASSERT_TRUE(child.waitForFinished(60000)) << "still running";
    // A normal exit means the signal was handled and the process ended itself rather than being
    // killed by the signal.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(child.exitCode(), 0);
}

TEST(NavigationController, ScreensByStoryboardIdentifierAndByClassName) {
    // The factory is keyed by storyboard name and identifier and returns a new screen on each
    // call.
    platform::ScreenFactory::registerScene("Main", "index",
                                           []() { return new Probe("index", nullptr); });
    platform::ScreenFactory::registerClass("ProbeScreen",
                                           []() { return new Probe("byName", nullptr); });
    // The screen is never shown, so the test owns it and deletes it.
    std::unique_ptr<ViewController> a(platform::ScreenFactory::instantiateScene("Main", "index"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->title(), "index");
    std::unique_ptr<ViewController> b(platform::ScreenFactory::create("ProbeScreen"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->title(), "byName");
    // Unknown class names and unknown identifiers give nullptr instead of a screen.
    EXPECT_EQ(platform::ScreenFactory::create("NoSuchScreen"), nullptr);
    EXPECT_EQ(platform::ScreenFactory::instantiateScene("Main", "nothing"), nullptr);
}

}  // namespace
