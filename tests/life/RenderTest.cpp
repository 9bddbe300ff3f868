// Renders of the Life tab for a person to look at (build/screens/life-*.png): the sample
// content, and offline on a first start (nothing cached).
#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/model/ZTVersion.h"
#include "core/ui/ZTCarouselView.h"
#include "life/ZTLifeController.h"
#include "platform/net/DataTask.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/CollectionView.h"
#include "tests/support/ContentTabs.h"

namespace zt::test {
namespace {

class LifeRender : public ContentTabTest {
protected:
    ZTLifeController* open() {
        auto* life = new ZTLifeController();
        life->setTitle(QStringLiteral("生活"));
        showInTab(life);
        return life;
    }
    bool picturesLoaded(ZTLifeController* life) {
        for (auto* v : life->view()->findChildren<platform::ImageView*>())
            if (v->isVisible() && (v->image().isNull() || v->image().name() == "loading"))
                return false;
        return true;
    }
};

TEST_F(LifeRender, SampleContent) {
    ZTLifeController* life = open();
    ASSERT_TRUE(d->waitFor([&] { return life->liftExtensionView()->numberOfItems(0) == 6; }));
    EXPECT_TRUE(d->waitFor([&] { return picturesLoaded(life); }, 10000));
    d->renderWindow("life-sample");
}

TEST_F(LifeRender, OfflineWithAnEmptyCache) {
    auto version = std::make_shared<ZTVersion>();
    version->baseAddress = QStringLiteral("http://127.0.0.1:9/api");
    Constant::setGlobalVersion(version);
    ZTLifeController* life = open();
    // Both requests have failed (nothing listens there) and the failure is shown.
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }, 20000));
    d->settle();
    EXPECT_EQ(life->liftExtensionView()->numberOfItems(0), 2);
    EXPECT_EQ(life->carouselView()->numberOfItems(), 0);
    d->renderWindow("life-offline-empty");
}

}  // namespace
}  // namespace zt::test
