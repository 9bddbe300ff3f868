#include "app/ZTRootViewController.h"

#include "core/Constant.h"
#include "core/ui/UIImageCommon.h"
#include "home/ZTHomeController.h"
#include "life/ZTLifeController.h"
#include "me/ZTMyController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "square/ZTSqaureController.h"

ZTRootViewController::ZTRootViewController(QObject* parent) : platform::TabBarController(parent) {}

void ZTRootViewController::viewDidLoad() {
    platform::TabBarController::viewDidLoad();
    setupViewControllers();
}

void ZTRootViewController::setupViewControllers() {
    // Laid over a large frame and clipped by the bar, so the stretchable picture fills it.
    tabBar()->setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("tab")));

    struct Tab {
        QString title;
        QString image;
        platform::ViewController* root;
    };
    const QList<Tab> tabs = {
        {QStringLiteral("首页"), QStringLiteral("tab_home"), new ZTHomeController()},
        {QStringLiteral("广场"), QStringLiteral("tab_square"), new ZTSqaureController()},
        {QStringLiteral("生活"), QStringLiteral("tab_life"), new ZTLifeController()},
        {QStringLiteral("我的"), QStringLiteral("tab_my"), new ZTMyController()},
    };
    QList<platform::ViewController*> stacks;
    for (const Tab& tab : tabs) stacks.append(new platform::NavigationController(tab.root));
    setViewControllers(stacks);

    for (int i = 0; i < tabs.size(); ++i) {
        platform::TabBarItem* item = stacks[i]->tabBarItem();
        item->setTitle(tabs[i].title);
        tabs[i].root->setTitle(tabs[i].title);
        item->setSelectedImage(platform::Image::named(QStringLiteral("%1_pre").arg(tabs[i].image)));
        item->setImage(platform::Image::named(tabs[i].image));
        item->setTitleColor(QColor(0, 0, 0), false);
        item->setTitleColor(Constant::themeColor(), true);
    }
}
