// The Life tab against the stand-in: the two WiFi entries first, then the server's links; both
// replies stored, both read back from the cache when either request fails; review mode; what
// every tap opens and reports.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "account/ZTLoginAction.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/ui/ZTCarouselView.h"
#include "home/ZTWebViewController.h"
#include "life/ZTLifeCell.h"
#include "life/ZTLifeController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/CarouselView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/support/ContentTabs.h"
#include "wifi/WifiScreens.h"
#include "wifi/ZTHomeSchoolWifiController.h"
#include "wifi/ZTHomeUnicomWifiController.h"

namespace zt::test {
namespace {

const QString kSlideOp = QStringLiteral("Slide");
const QString kLinkOp = QStringLiteral("WebExtension");
const QStringList kBuiltIn = {QStringLiteral("校园WIFI"), QStringLiteral("联通WIFI")};
const QStringList kSampleLinks = {"快递查询", "开水房", "洗衣预约", "失物招领"};

class LifeTab : public ContentTabTest {
protected:
    void open() {
        life = new ZTLifeController();
        life->setTitle(QStringLiteral("生活"));
        showInTab(life);
    }
    // Waits until both requests were answered and the grid holds n entries.
    bool loaded(int n) {
        // The grid already holds the 2 WiFi entries before any reply, so the item count alone
        // would pass at once; requiring at least one request of each operation ties the wait to
        // the replies.
        return d->waitFor([&] {
            return standin->countOf(kSlideOp) >= 1 && standin->countOf(kLinkOp) >= 1 &&
                   grid()->numberOfItems(0) == n;
        });
    }
    platform::CollectionView* grid() { return life->liftExtensionView(); }
    int slides() { return life->carouselView()->numberOfItems(); }
    QStringList names() {
        QStringList out;
        // Names come from the controller's item list in display order, so indices match the
        // grid's.
        for (const auto& item : life->extensionItems()) out << item->name;
        return out;
    }
    // qobject_cast gives null when the cell at that index is not a ZTLifeCell.
    ZTLifeCell* cell(int i) { return qobject_cast<ZTLifeCell*>(grid()->cellForItem({0, i})); }
    // Fills both rows the controller falls back to: slideCount slides marked "old" and one link
    // per name, under the same table and key pairs that cached() reads back.
    void storeCache(int slideCount, const QStringList& links) {
        store("T_Life_slider", "slider", itemsBody(slideItems(slideCount, "old")));
        store("T_ExtensionList", "extensionList", itemsBody(linkItems(links)));
    }

    ZTLifeController* life = nullptr;
};

TEST_F(LifeTab, ShowsTheWifiEntriesThenTheServersLinksAndStoresBothReplies) {
    life = new ZTLifeController();
    // Loading the view alone already gives the two WiFi entries and no slides, so these checks run
    // before any reply can arrive.
    life->view();
    // At once: the two built-in entries, no slides.
    EXPECT_EQ(names(), kBuiltIn);
    EXPECT_EQ(grid()->numberOfItems(0), 2);
    EXPECT_EQ(slides(), 0);
    showInTab(life);
    // 6 = 2 WiFi entries + 4 sample links.
    ASSERT_TRUE(loaded(6));
    EXPECT_EQ(names(), kBuiltIn + kSampleLinks);
    EXPECT_EQ(slides(), 2);
    EXPECT_EQ(cell(0)->lifeLable()->text(), "校园WIFI");
    EXPECT_EQ(cell(2)->lifeLable()->text(), "快递查询");
    // Four items to a row, each a quarter of the 375-wide screen and 112 high: item 5 is row 5 / 4
    // = 1, column 5 % 4 = 1, so x = 93.75, y = 112.
    EXPECT_EQ(grid()->frameForItem({0, 5}), QRectF(375 * 0.25, 112, 375 * 0.25, 112));
    // The Life requests carry "Type" 1; the links request no page size.
    EXPECT_EQ(queries(kSlideOp).value(0).value("Type").toString(), "1");
    EXPECT_EQ(queries(kLinkOp).value(0).value("Type").toString(), "1");
    EXPECT_FALSE(queries(kLinkOp).value(0).contains("pageSize"));
    // The cache keeps the whole reply object, so its Items can be counted: 2 slides and 4 links,
    // in served order.
    EXPECT_EQ(cached("T_Life_slider", "slider").value("Items").toArray().size(), 2);
    const QJsonArray links = cached("T_ExtensionList", "extensionList").value("Items").toArray();
    ASSERT_EQ(links.size(), 4);
    EXPECT_EQ(links.at(3).toObject().value("Name").toString(), "失物招领");
}

// Either request failing brings both parts from the cache: a fresh half is neither shown nor
// stored. An empty cache leaves the slides empty and the two WiFi entries alone.
TEST_F(LifeTab, EitherRequestFailingShowsBothPartsFromTheCache) {
    struct Case {
        QString failing;
        bool cacheFilled;
        int slides;
        QStringList links;
    };
    // With a filled cache either failure gives the cached 1 slide and 3 links, not the 2 fresh
    // slides or 4 fresh links; with an empty cache the successful slide reply is dropped as well,
    // leaving 0 slides.
    const QList<Case> cases = {
        {kSlideOp, true, 1, {"旧一", "旧二", "旧三"}},
        {kLinkOp, true, 1, {"旧一", "旧二", "旧三"}},
        {kLinkOp, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.failing).arg(c.cacheFilled).toStdString());
        // Rows from the previous case are removed so each case starts from its own cache state.
        ZTSQLitManager::sharemanager().removeRow("T_Life_slider");
        ZTSQLitManager::sharemanager().removeRow("T_ExtensionList");
        if (c.cacheFilled) storeCache(1, {"旧一", "旧二", "旧三"});
        // Counts restart at zero; otherwise loaded() would see the previous case's requests and
        // return before this case's replies.
        standin->resetRequests();
        standin->script(c.failing, 500, QStringLiteral("{}"));
        open();
        // 2 + 3 = 5 items with the cache filled, 2 with it empty.
        ASSERT_TRUE(loaded(2 + int(c.links.size())));
        d->settle();
        EXPECT_EQ(names(), kBuiltIn + c.links);
        EXPECT_EQ(slides(), c.slides);
        EXPECT_FALSE(d->hudVisible());
        // The cache holds what it held.
        EXPECT_EQ(cached("T_Life_slider", "slider").value("Items").toArray().size(), c.slides);
        EXPECT_EQ(cached("T_ExtensionList", "extensionList").value("Items").toArray().size(),
                  c.links.size());
    }
}

TEST_F(LifeTab, ReviewModeShowsOnlyTheWifiEntriesWhileStoringBothReplies) {
    // The review value must be stored before open(), as the controller reads it while loading.
    platform::UserDefaults::standard().setValue(ZTLoginAction::kReviewKey,
                                                ZTLoginAction::kReviewValue);
    open();
    // loaded() cannot serve here, since the grid stays at 2 items in review mode whatever the
    // links reply holds; the slides are waited on instead.
    ASSERT_TRUE(d->waitFor([&] { return slides() == 2; }));
    d->settle();
    EXPECT_EQ(names(), kBuiltIn);
    EXPECT_EQ(cached("T_Life_slider", "slider").value("Items").toArray().size(), 2);
    EXPECT_EQ(cached("T_ExtensionList", "extensionList").value("Items").toArray().size(), 4);
}

TEST_F(LifeTab, RepliesWithANonZeroStatusAreStoredAndShown) {
    storeCache(1, {"旧一"});
    // The second argument of itemsBody becomes the reply's Status, as the checks at the end read
    // back: 2 and 5.
    standin->script(kSlideOp, 200, itemsBody(slideItems(3, "m"), 2));
    standin->script(kLinkOp, 200, itemsBody(linkItems({"新一", "新二"}), 5));
    open();
    // 4 = 2 WiFi entries + 2 new links; the cached 旧一 is replaced, so a non-zero Status is not
    // treated as a failure.
    ASSERT_TRUE(loaded(4));
    EXPECT_EQ(names(), kBuiltIn + QStringList({"新一", "新二"}));
    EXPECT_EQ(slides(), 3);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(cached("T_Life_slider", "slider").value("Status").toInt(), 2);
    EXPECT_EQ(cached("T_ExtensionList", "extensionList").value("Status").toInt(), 5);
}

// A links reply without "Items" arrives absent: it adds nothing and the stored links stay.
TEST_F(LifeTab, ALinksReplyWithoutItemsAddsNothingAndKeepsTheStoredRow) {
    storeCache(1, {"旧一"});
    // Taken before open() so the whole row can be compared after the reply.
    const QJsonObject before = cached("T_ExtensionList", "extensionList");
    standin->script(kLinkOp, 200, QStringLiteral("{\"Status\":0,\"Msg\":\"\"}"));
    open();
    // The grid keeps its 2 items, so the slides are waited on; the cached 旧一 is not shown either.
    ASSERT_TRUE(d->waitFor([&] { return slides() == 2; }));
    d->settle();
    EXPECT_EQ(names(), kBuiltIn);
    // The row is unchanged field by field, not only in count.
    EXPECT_EQ(cached("T_ExtensionList", "extensionList"), before);
    EXPECT_EQ(cached("T_Life_slider", "slider").value("Items").toArray().size(), 2);
}

TEST_F(LifeTab, WifiEntriesOpenTheirPagesByClassNameOrToastWhenTheScreenIsUnknown) {
    open();
    ASSERT_TRUE(loaded(6));
    // This process has not registered the WiFi pages yet: the entry opens nothing.
    d->tap(cell(0));
    EXPECT_TRUE(d->hudVisible());
    EXPECT_EQ(d->hudText(), "校园WIFI没有关联的界面");
    EXPECT_EQ(d->topViewController(), life);
    // A tap that opens nothing sends no analytics event.
    EXPECT_TRUE(services.analytics.calls.filter("event:").isEmpty());

    // From here on both WiFi page classes are found by name.
    wifi::registerWifiScreens();
    struct Case {
        int position;
        const char* className;
        QString title;
        QString event;
    };
    for (const Case& c : {Case{0, "ZTHomeSchoolWifiController", "校园WIFI", "School_wifi_ID"},
                          Case{1, "ZTHomeUnicomWifiController", "联通WIFI", "Unicom_wifi_ID"}}) {
        SCOPED_TRACE(c.position);
        // Cleared per case so the event check sees only this tap's event.
        services.analytics.calls.clear();
        d->tap(cell(c.position));
        d->advance(600);
        platform::ViewController* page = d->topViewController();
        ASSERT_NE(page, life);
        EXPECT_STREQ(page->metaObject()->className(), c.className);
        EXPECT_EQ(page->title(), c.title);
        EXPECT_EQ(services.analytics.calls.filter("event:"), QStringList{"event:" + c.event});
        // Pops back so the next case taps from the Life tab.
        popTop();
        EXPECT_EQ(d->topViewController(), life);
    }
}

TEST_F(LifeTab, LinksAndSlidesOpenTheWebPageAndReportTheirEvents) {
    // Five slides instead of the default two, so the carousel loop can tap indices 0 to 4.
    standin->script(kSlideOp, 200, itemsBody(slideItems(5, "s")));
    open();
    ASSERT_TRUE(loaded(6));
    ASSERT_EQ(slides(), 5);
    // pageName is what the controller gave the page and reportedPage what getPageName reports;
    // they are equal for links but differ for slides, whose pageName is empty.
    auto expectOpened = [&](const QString& url, qint64 index, const QString& pageName,
                            const QString& reportedPage, const QString& event) {
        auto* web = top<ZTWebViewController>();
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->url(), url);
        EXPECT_EQ(web->index(), index);
        EXPECT_EQ(web->pageName(), pageName);
        EXPECT_EQ(web->getPageName(), reportedPage);
        EXPECT_TRUE(tabs->isTabBarHidden());
        EXPECT_TRUE(nav->isNavigationBarHidden());
        EXPECT_EQ(services.analytics.calls.filter("event:"),
                  event.isEmpty() ? QStringList() : QStringList{"event:" + event});
        services.analytics.calls.clear();
        popTop();
        // Back on Life, both bars show again.
        EXPECT_EQ(d->topViewController(), life);
        EXPECT_FALSE(tabs->isTabBarHidden());
        EXPECT_FALSE(nav->isNavigationBarHidden());
    };
    // Events for the links at grid indices 2 to 5 in order; the fourth link sends none.
    const QStringList events = {"The_flea_market_ID", "The_Lost_ID", "Unicom_Recharge_ID", ""};
    // URLs are read from the cached reply, which holds what was served, instead of being written
    // out here.
    const QJsonArray served = cached("T_ExtensionList", "extensionList").value("Items").toArray();
    // r starts at 2 because cells 0 and 1 are the WiFi entries; r - 2 indexes the served links and
    // kSampleLinks.
    for (int r = 2; r < 6; ++r) {
        SCOPED_TRACE(r);
        d->tap(cell(r));
        const QString url = served.at(r - 2).toObject().value("Url").toString();
        // Links open with index -1; slides pass their own index.
        expectOpened(url, -1, kSampleLinks[r - 2], kSampleLinks[r - 2], events[r - 2]);
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A tap on the carousel opens whichever slide is current, so each is scrolled to first.
        life->carouselView()->scrollToItem(i);
        d->settle();
        d->tap(life->carouselView());
        // Slide 3, for example, must open s-page-3 with index 3 and report home_slidePicture_3.
        expectOpened(QStringLiteral("http://127.0.0.1:9/s-page-%1").arg(i), i, QString(),
                     QStringLiteral("点击的是第%1张轮播图").arg(i),
                     QStringLiteral("home_slidePicture_%1").arg(i));
    }
}

// The carousel turns only while the Life tab is in sight: with another tab shown or a page pushed
// over Life its timer rests and the page stays; back on Life it turns a whole interval later.
TEST_F(LifeTab, TheCarouselRestsWhileLifeIsOutOfSight) {
    standin->script(kSlideOp, 200, itemsBody(slideItems(3, "s")));
    open();
    ASSERT_TRUE(loaded(6));
    ASSERT_EQ(slides(), 3);
    // A second tab is added so Life can be left by switching tabs.
    tabs->setViewControllers({nav, new platform::ViewController()});
    d->settle();
    platform::CarouselView* carousel = life->carouselView();
    const auto expectRestsThenTurns = [&](const std::function<void()>& leave,
                                          const std::function<void()>& comeBack) {
        ASSERT_TRUE(carousel->isAutoScrolling());
        const int page = carousel->currentIndex();
        leave();
        EXPECT_FALSE(carousel->isAutoScrolling());
        // 30000 is ten times the 2999 + 1 that later make one turn, so a page that stays put shows
        // the timer stopped, not just slow.
        d->advance(30000);
        EXPECT_EQ(carousel->currentIndex(), page);
        comeBack();
        EXPECT_TRUE(carousel->isAutoScrolling());
        EXPECT_EQ(carousel->currentIndex(), page);
        // The turn falls a full interval after the return: 2999 gives none, one more gives one,
        // e.g. from page 2 to (2 + 1) % 3 = 0.
        d->advance(2999);
        EXPECT_EQ(carousel->currentIndex(), page);
        d->advance(1);
        EXPECT_EQ(carousel->currentIndex(), (page + 1) % 3);
    };
    {
        SCOPED_TRACE("another tab");
        expectRestsThenTurns(
            [&] {
                tabs->setSelectedIndex(1);
                d->settle();
            },
            [&] {
                tabs->setSelectedIndex(0);
                d->settle();
            });
    }
    {
        SCOPED_TRACE("a page pushed over Life");
        expectRestsThenTurns(
            [&] {
                nav->pushViewController(new platform::ViewController(), false);
                d->settle();
            },
            [&] {
                nav->popViewController(false);
                d->settle();
            });
    }
}

}  // namespace
}  // namespace zt::test
