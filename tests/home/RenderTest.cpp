// Renders of the Home tab for a person to look at (build/screens/home-*.png): the sample
// content, and offline on a first start (nothing cached).
#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/model/ZTVersion.h"
#include "home/ZTHomeController.h"
#include "home/ZTHomeHeaderView.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "tests/support/ContentTabs.h"

namespace zt::test {
namespace {

class HomeRender : public ContentTabTest {
protected:
    ZTHomeController* open() {
        auto* home = new ZTHomeController();
        home->setTitle(QStringLiteral("首页"));
        showInTab(home);
        return home;
    }
    // Every picture in sight has arrived (no loading picture, no empty icon).
    bool picturesLoaded(ZTHomeController* home) {
        const auto views = home->view()->findChildren<platform::ImageView*>();
        for (auto* v : views)
            if (v->isVisible() && (v->image().isNull() || v->image().name() == "loading"))
                return false;
        return true;
    }
};

TEST_F(HomeRender, SampleContent) {
    ZTHomeController* home = open();
    ASSERT_TRUE(d->waitFor([&] { return home->tableView()->numberOfRows(0) == 10; }));
    ASSERT_TRUE(d->waitFor([&] { return home->tableHeaderView()->extensionItems().size() == 8; }));
    d->advance(ZTHomeHeaderView::kResizeMs);
    EXPECT_TRUE(d->waitFor([&] { return picturesLoaded(home); }, 10000));
    d->renderWindow("home-sample");
    home->tableView()->setContentOffset({0, 300});
    d->settle();
    d->renderWindow("home-sample-scrolled");
}

TEST_F(HomeRender, OfflineWithAnEmptyCache) {
    auto version = std::make_shared<ZTVersion>();
    version->baseAddress = QStringLiteral("http://127.0.0.1:9/api");
    Constant::setGlobalVersion(version);
    ZTHomeController* home = open();
    ASSERT_TRUE(waitAdvancing([&] { return home->tableHeaderView()->height() == 187; }));
    d->renderWindow("home-offline-empty");
}

}  // namespace
}  // namespace zt::test
