// The Home tab against the stand-in: the three parts each from their own reply or, when that
// request fails, from the reply cache; the header's animated height; the news rows; what every
// tap opens and reports.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTNewsList.h"
#include "core/ui/ZTCarouselView.h"
#include "home/ZTContentTaps.h"
#include "home/ZTHomeController.h"
#include "home/ZTHomeHeaderView.h"
#include "home/ZTHomeNewsCell.h"
#include "home/ZTWebViewController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/support/CacheLock.h"
#include "tests/support/ContentTabs.h"

namespace zt::test {
namespace {

const QString kSlideOp = QStringLiteral("Slide");
const QString kLinkOp = QStringLiteral("WebExtension");
const QString kNewsOp = QStringLiteral("GetNewsList");

class HomeTab : public ContentTabTest {
protected:
    void open() {
        home = new ZTHomeController();
        home->setTitle(QStringLiteral("首页"));
        showInTab(home);
    }
    // Waits for all three replies (or failures) to be handled; the header's change then runs
    // its 0.5 s.
    bool loaded(int rows) {
        return d->waitFor([&] {
            return standin->countOf(kSlideOp) >= 1 && standin->countOf(kLinkOp) >= 1 &&
                   standin->countOf(kNewsOp) >= 1 && home->tableView()->numberOfRows(0) == rows;
        });
    }
    ZTHomeHeaderView* header() { return home->tableHeaderView(); }
    int slides() { return header()->carouselView()->numberOfItems(); }
    int links() { return header()->extensionItemView()->numberOfItems(0); }
    // Lets the replies arrive and the header's change run until the tab shows this, then
    // checks each part (so a failure names the one that differs).
    void expectShown(int slideCount, int linkCount, int rows, int height) {
        const auto shown = [&] {
            return slides() == slideCount && links() == linkCount &&
                   home->tableView()->numberOfRows(0) == rows && header()->height() == height;
        };
        waitAdvancing(shown);
        EXPECT_EQ(slides(), slideCount);
        EXPECT_EQ(links(), linkCount);
        EXPECT_EQ(home->tableView()->numberOfRows(0), rows);
        EXPECT_EQ(header()->height(), height);
    }
    ZTHomeNewsCell* row(int r) {
        return qobject_cast<ZTHomeNewsCell*>(home->tableView()->cellForRow({0, r}));
    }

    ZTHomeController* home = nullptr;
};

TEST_F(HomeTab, ShowsAndStoresTheSampleContentWithTheHeaderGrowingBeforeTheGrid) {
    open();
    EXPECT_EQ(header()->height(), 299);
    ASSERT_TRUE(loaded(10));
    // Each request asked as the service expects.
    EXPECT_EQ(queries(kSlideOp).value(0).value("Type").toString(), "0");
    EXPECT_EQ(queries(kLinkOp).value(0).value("pageSize").toString(), "10");
    EXPECT_FALSE(queries(kLinkOp).value(0).contains("Type"));
    EXPECT_EQ(queries(kNewsOp).value(0).value("pageSize").toString(), "10");

    ASSERT_TRUE(d->waitFor([&] { return header()->extensionItems().size() == 8; }));
    // The height changes first, in virtual time; the grid shows the links only afterwards.
    EXPECT_EQ(header()->height(), 299);
    EXPECT_EQ(links(), 0);
    d->advance(250);
    EXPECT_GT(header()->height(), 299);
    EXPECT_LT(header()->height(), 411);
    EXPECT_EQ(links(), 0);
    d->advance(250);
    EXPECT_EQ(header()->height(), 411);
    EXPECT_EQ(links(), 8);
    // The rows start under the grown header and are 55 high.
    EXPECT_EQ(home->tableView()->rectForRow({0, 0}), QRectF(0, 411, 375, 55));
    EXPECT_EQ(home->tableView()->rectForRow({0, 9}).top(), 411 + 9 * 55);
    EXPECT_EQ(slides(), 3);

    // What arrived is what was stored.
    EXPECT_EQ(cached("T_Home_slider", "slider").value("Items").toArray().size(), 3);
    EXPECT_EQ(cached("T_WebExtension", "webExtension").value("Items").toArray().size(), 8);
    const QJsonArray news = cached("T_NewList", "newList").value("Items").toArray();
    ASSERT_EQ(news.size(), 10);
    const QJsonObject first = news.at(0).toObject();
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->titleLabel()->text(), first.value("Title").toString());
    EXPECT_EQ(row(0)->formLabel()->text(),
              QStringLiteral("来自 %1 %2")
                  .arg(first.value("From").toString(), first.value("Time").toString()));
}

// The news rows show before their reply is stored: the store runs in the background and, while
// another process holds the cache's lock, waits for it there, the rows already on screen; it
// lands once the lock is gone.
TEST_F(HomeTab, TheNewsRowsShowBeforeTheirReplyIsStored) {
    standin->hold(kNewsOp);
    open();
    ASSERT_TRUE(waitForRequests(kNewsOp, 1));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf(kLinkOp) >= 1; }));
    // The parts stored so far are in (a read waits for them), then the cache is locked.
    EXPECT_TRUE(cached("T_NewList", "newList").isEmpty());
    CacheLock lock(ZTSQLitManager::sharemanager().path());
    ASSERT_TRUE(lock.isHeld());

    standin->release(kNewsOp);
    EXPECT_TRUE(d->waitFor([&] { return home->tableView()->numberOfRows(0) == 10; }));
    EXPECT_EQ(lock.rowCount("T_NewList"), 0);

    lock.release();
    EXPECT_EQ(cached("T_NewList", "newList").value("Items").toArray().size(), 10);
}

// A slow news list (a first start with nothing stored): a turning wheel under the header says
// the rows are coming, until the list or its failure is in.
struct SlowNewsCase {
    const char* name;
    int status;  // 0: the sample list
    int rows;
};

class SlowNews : public HomeTab, public ::testing::WithParamInterface<SlowNewsCase> {};

TEST_P(SlowNews, AWheelUnderTheHeaderSaysTheRowsAreComingUntilTheyOrTheFailureAreIn) {
    const SlowNewsCase& c = GetParam();
    standin->hold(kNewsOp, c.status, c.status ? QStringLiteral("oops") : QString());
    open();
    ASSERT_TRUE(waitForRequests(kNewsOp, 1));
    d->settle();
    const auto wheel = [&] {
        return home->tableView()->findChild<platform::ActivityIndicatorView*>(
            QStringLiteral("newsIndicator"));
    };
    ASSERT_NE(wheel(), nullptr);
    EXPECT_TRUE(wheel()->isVisible());
    EXPECT_TRUE(wheel()->isAnimating());
    EXPECT_EQ(wheel()->accessibleName(), QStringLiteral("正在加载"));
    const int headerBottom = header()->mapTo(home->tableView(), QPoint(0, header()->height())).y();
    EXPECT_GT(wheel()->geometry().top(), headerBottom);
    EXPECT_TRUE(home->tableView()->rect().contains(wheel()->geometry()));
    if (c.status == 0) d->renderWindow("home_news_loading");

    standin->release(kNewsOp);
    ASSERT_TRUE(d->waitFor([&] { return wheel() == nullptr; }));
    EXPECT_EQ(home->tableView()->numberOfRows(0), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Replies, SlowNews,
                         ::testing::Values(SlowNewsCase{"List", 0, 10},
                                           SlowNewsCase{"FailureWithNothingStored", 500, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeTab, HeaderHeightFollowsTheNumberOfLinks) {
    struct Case {
        int links;
        int height;
        int rows;
    };
    for (const Case c : {Case{0, 187, 0}, Case{4, 299, 1}, Case{10, 523, 3}}) {
        SCOPED_TRACE(c.links);
        QStringList names;
        for (int i = 0; i < c.links; ++i) names << QStringLiteral("链接%1").arg(i);
        standin->resetRequests();
        standin->script(kLinkOp, 200, itemsBody(linkItems(names)));
        open();
        ASSERT_TRUE(loaded(10));
        expectShown(3, c.links, 10, c.height);
        EXPECT_EQ(home->tableView()->rectForRow({0, 0}).top(), c.height);
        if (c.links > 0) {
            const QRectF last = header()->extensionItemView()->frameForItem({0, c.links - 1});
            EXPECT_EQ(last.bottom(), 112 * c.rows);
            EXPECT_EQ(last.width(), 375 * 0.25);
        }
    }
}

// One request fails (the server answers 500); that part alone comes from the cache, the other
// two from their fresh replies, which replace their cached rows.
TEST_F(HomeTab, AFailedPartComesFromItsCacheAloneAndAnEmptyCacheLeavesItEmpty) {
    struct Case {
        QString op;
        bool cacheFilled;
        int slides;
        int links;
        int rows;
        int height;
    };
    const QList<Case> cases = {
        {kSlideOp, true, 1, 8, 10, 411}, {kLinkOp, true, 3, 2, 10, 299},
        {kNewsOp, true, 3, 8, 1, 411},   {kSlideOp, false, 0, 8, 10, 411},
        {kLinkOp, false, 3, 0, 10, 187}, {kNewsOp, false, 3, 8, 0, 411},
    };
    const QString cachedSlides = itemsBody(slideItems(1, "old"));
    const QString cachedLinks = itemsBody(linkItems({"旧链接一", "旧链接二"}));
    const QString cachedNews =
        itemsBody(QJsonArray{newsItem("旧新闻", "", "2015-01-01")}, std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.op).arg(c.cacheFilled).toStdString());
        for (const char* t : {"T_Home_slider", "T_WebExtension", "T_NewList"})
            ZTSQLitManager::sharemanager().removeRow(t);
        if (c.cacheFilled) {
            store("T_Home_slider", "slider", cachedSlides);
            store("T_WebExtension", "webExtension", cachedLinks);
            store("T_NewList", "newList", cachedNews);
        }
        standin->resetRequests();
        standin->script(c.op, 500, QStringLiteral("{}"));
        open();
        ASSERT_TRUE(loaded(c.rows));
        expectShown(c.slides, c.links, c.rows, c.height);
        // No failure reaches the person.
        EXPECT_FALSE(d->hudVisible());
        // The failed part's row is untouched; the fresh parts replaced theirs.
        const int storedSlides = cached("T_Home_slider", "slider").value("Items").toArray().size();
        const int storedLinks =
            cached("T_WebExtension", "webExtension").value("Items").toArray().size();
        const int storedNews = cached("T_NewList", "newList").value("Items").toArray().size();
        EXPECT_EQ(storedSlides, c.op == kSlideOp ? (c.cacheFilled ? 1 : 0) : 3);
        EXPECT_EQ(storedLinks, c.op == kLinkOp ? (c.cacheFilled ? 2 : 0) : 8);
        EXPECT_EQ(storedNews, c.op == kNewsOp ? (c.cacheFilled ? 1 : 0) : 10);
        if (c.op == kNewsOp && c.cacheFilled) {
            // An empty source shows as two spaces in a row.
            ASSERT_NE(row(0), nullptr);
            EXPECT_EQ(row(0)->formLabel()->text(), QStringLiteral("来自  2015-01-01"));
        }
    }
}

TEST_F(HomeTab, RepliesWithANonZeroStatusAreStoredAndShown) {
    store("T_Home_slider", "slider", itemsBody(slideItems(1, "old")));
    store("T_WebExtension", "webExtension", itemsBody(linkItems({"旧链接"})));
    standin->script(kSlideOp, 200, itemsBody(slideItems(2, "maint"), 1));
    standin->script(kLinkOp, 200, itemsBody(linkItems({"一", "二", "三", "四", "五"}), 7));
    open();
    ASSERT_TRUE(loaded(10));
    expectShown(2, 5, 10, 411);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(cached("T_Home_slider", "slider").value("Status").toInt(), 1);
    EXPECT_EQ(cached("T_Home_slider", "slider").value("Items").toArray().size(), 2);
    EXPECT_EQ(cached("T_WebExtension", "webExtension").value("Status").toInt(), 7);
}

// A links reply without "Items" arrives absent: nothing is added, the stored links stay, and the
// header still takes the height of what it holds.
TEST_F(HomeTab, ALinksReplyWithoutItemsKeepsTheStoredRowAndStillResizes) {
    const QString stored = itemsBody(linkItems({"旧链接"}));
    store("T_WebExtension", "webExtension", stored);
    standin->script(kLinkOp, 200, QStringLiteral("{\"Status\":0,\"Msg\":\"\"}"));
    open();
    ASSERT_TRUE(loaded(10));
    expectShown(3, 0, 10, 187);
    EXPECT_EQ(cached("T_WebExtension", "webExtension"),
              QJsonDocument::fromJson(stored.toUtf8()).object());
}

TEST_F(HomeTab, TapsOpenTheirPagesAndReportTheirEvents) {
    QTemporaryDir logDir;
    platform::setLogFile(logDir.filePath("log.txt"));
    QJsonArray news;
    for (int i = 0; i < 5; ++i)
        news.append(newsItem(QStringLiteral("新闻%1").arg(i), "教务处", "2015-09-01"));
    standin->script(kNewsOp, 200, itemsBody(news, std::nullopt));
    standin->script(kSlideOp, 200, itemsBody(slideItems(6, "s")));
    standin->script(kLinkOp, 200, itemsBody(linkItems({"快递", "商城", "课表", "论坛", "校历"})));
    open();
    ASSERT_TRUE(loaded(5));
    expectShown(6, 5, 5, 411);

    struct Opened {
        QString url;
        qint64 index;
        QString pageName;
        QString reportedPage;
        QString event;  // empty: none
    };
    auto expectOpened = [&](const Opened& o) {
        auto* web = top<ZTWebViewController>();
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->url(), o.url);
        EXPECT_EQ(web->index(), o.index);
        EXPECT_EQ(web->pageName(), o.pageName);
        EXPECT_EQ(web->getPageName(), o.reportedPage);
        EXPECT_TRUE(tabs->isTabBarHidden());
        EXPECT_TRUE(nav->isNavigationBarHidden());
        const QStringList events = services.analytics.calls.filter("event:");
        EXPECT_EQ(events, o.event.isEmpty() ? QStringList() : QStringList{"event:" + o.event});
        services.analytics.calls.clear();
        popTop();
        // Back on Home, the tab bar and the navigation bar show again.
        EXPECT_EQ(d->topViewController(), home);
        EXPECT_FALSE(tabs->isTabBarHidden());
        EXPECT_FALSE(nav->isNavigationBarHidden());
    };

    const QStringList newsEvents = {"news_0", "news_1", "news_2", "", ""};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        home->tableView()->scrollToRow({0, r});
        d->settle();
        d->tap(row(r));
        expectOpened({"http://127.0.0.1:9/news", -1, QStringLiteral("新闻%1").arg(r),
                      QStringLiteral("新闻%1").arg(r), newsEvents[r]});
        // Back from its page the row is no longer shown as tapped.
        EXPECT_FALSE(home->tableView()->indexPathForSelectedRow().has_value());
        ASSERT_NE(row(r), nullptr);
        EXPECT_FALSE(row(r)->isSelected());
    }
    home->tableView()->setContentOffset({0, 0});
    d->settle();

    const QStringList linkEvents = {"Express_ID", "Shop_ID", "ClassSchedule_ID", "BBS_ID",
                                    "BBS_ID"};
    const QStringList names = {"快递", "商城", "课表", "论坛", "校历"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        d->tap(header()->extensionItemView()->cellForItem({0, i}));
        expectOpened({QStringLiteral("http://127.0.0.1:9/link-%1").arg(i), -1, names[i], names[i],
                      linkEvents[i]});
    }
    QFile log(logDir.filePath("log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    for (const QString& name : names)
        EXPECT_TRUE(logText.contains(name + "\n")) << name.toStdString();
    platform::setLogFile(QString());

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        header()->carouselView()->scrollToItem(i);
        d->settle();
        d->tap(header()->carouselView());
        const int shown = std::min(i, 4);
        expectOpened({QStringLiteral("http://127.0.0.1:9/s-page-%1").arg(i), i, QString(),
                      QStringLiteral("点击的是第%1张轮播图").arg(shown),
                      QStringLiteral("home_slidePicture_%1").arg(shown)});
    }
}

}  // namespace
}  // namespace zt::test

namespace zt::test {
namespace {

// Slide pictures are asked for with their address percent-escaped as UTF-8: the address's
// delimiters stay, a "%" already in it is escaped once more.
TEST(SlidePicture, AddressIsPercentEscapedAsUtf8) {
    struct Case {
        QString path;
        QByteArray asked;
    };
    for (const Case& c : {
             Case{"http://h/a.png", "http://h/a.png"},
             Case{"http://h/图 1.png?w=2&h=3#f", "http://h/%E5%9B%BE%201.png?w=2&h=3#f"},
             Case{"http://h/a%20b.png", "http://h/a%2520b.png"},
         }) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(ZTContentTaps::slideImageURL(c.path).toEncoded(), c.asked);
    }
}

}  // namespace
}  // namespace zt::test
