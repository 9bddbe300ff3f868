/*
 * Builds the signed-in tab bar from the tabs() table in two phases. setupViewControllers, run from
 * viewDidLoad, makes one navigation stack per tab but only the first tab's screen. It gives each
 * item its title and only the picture shown now, and forwards Home's first news paint as
 * firstContentPainted. completeTabs then fills the empty stacks and sets both pictures of every
 * item. It runs after the key window's next frame, or at once when there is no key window, or when
 * another tab is about to show; complete_ limits it to one run.
 */
#include "app/ZTRootViewController.h"

#include "core/Constant.h"
#include "core/ui/UIImageCommon.h"
#include "home/ZTHomeController.h"
#include "life/ZTLifeController.h"
#include "me/ZTMyController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/Window.h"
#include "square/ZTSqaureController.h"

namespace {
// The tab in sight when the tabs come up.
constexpr int kFirstTab = 0;
}  // namespace

ZTRootViewController::ZTRootViewController(QObject* parent) : platform::TabBarController(parent) {}

// Each call gives a fresh table whose make functions build new screens, so the table itself holds
// no screens.
QList<ZTRootViewController::Tab> ZTRootViewController::tabs() {
    return {
        {QStringLiteral("首页"), QStringLiteral("tab_home"), [] { return new ZTHomeController(); }},
        {QStringLiteral("广场"), QStringLiteral("tab_square"),
         [] { return new ZTSqaureController(); }},
        {QStringLiteral("生活"), QStringLiteral("tab_life"), [] { return new ZTLifeController(); }},
        {QStringLiteral("我的"), QStringLiteral("tab_my"), [] { return new ZTMyController(); }},
    };
}

void ZTRootViewController::viewDidLoad() {
    platform::TabBarController::viewDidLoad();
    setupViewControllers();
}

void ZTRootViewController::setupViewControllers() {
    // Laid over a large frame and clipped by the bar, so the stretchable picture fills it.
    tabBar()->setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("tab")));

    const QList<Tab> all = tabs();
    QList<platform::ViewController*> stacks;
    for (int i = 0; i < all.size(); ++i)
        stacks.append(new platform::NavigationController(i == kFirstTab ? all[i].make() : nullptr));
    // The paint signal is forwarded only when the first tab's root is a ZTHomeController.
    if (auto* home = qobject_cast<ZTHomeController*>(
            qobject_cast<platform::NavigationController*>(stacks[kFirstTab])->topViewController()))
        connect(home, &ZTHomeController::firstNewsFramePainted, this,
                &ZTRootViewController::firstContentPainted);
    setViewControllers(stacks);

    for (int i = 0; i < all.size(); ++i) {
        platform::TabBarItem* item = stacks[i]->tabBarItem();
        item->setTitle(all[i].title);
        // The picture each item shows now; the other state's comes with the rest.
        if (i == kFirstTab)
            item->setSelectedImage(platform::Image::named(all[i].image + QStringLiteral("_pre")));
        else
            item->setImage(platform::Image::named(all[i].image));
        item->setTitleColor(QColor(0, 0, 0), false);
        item->setTitleColor(Constant::themeColor(), true);
    }
    if (platform::ViewController* first =
            qobject_cast<platform::NavigationController*>(stacks[kFirstTab])->topViewController())
        first->setTitle(all[kFirstTab].title);

    if (platform::Window* window = platform::Window::keyWindow())
        window->afterNextFrame(this, [this] { completeTabs(); });
    else
        completeTabs();
}

void ZTRootViewController::willShowTab(int index) {
    // Showing the first tab needs nothing more, because its stack is complete from the start.
    if (index != kFirstTab) completeTabs();
}

void ZTRootViewController::completeTabs() {
    // complete_ is set only past the view check, so a call before loading leaves a later call free
    // to run.
    if (complete_ || !isViewLoaded()) return;
    complete_ = true;
    const QList<Tab> all = tabs();
    const QList<platform::ViewController*> stacks = viewControllers();
    for (int i = 0; i < all.size() && i < stacks.size(); ++i) {
        auto* stack = qobject_cast<platform::NavigationController*>(stacks[i]);
        // Only stacks that are still empty get a screen, so the first tab keeps its Home.
        if (stack && !stack->topViewController()) {
            platform::ViewController* root = all[i].make();
            root->setTitle(all[i].title);
            stack->pushViewController(root, false);
        }
        platform::TabBarItem* item = stacks[i]->tabBarItem();
        item->setSelectedImage(platform::Image::named(all[i].image + QStringLiteral("_pre")));
        item->setImage(platform::Image::named(all[i].image));
    }
}
