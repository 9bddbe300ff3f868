// The delegate's answers to the platform: the launch set-up, push notifications by application
// state, the payment client's return URL, the badge, and the purge of old feed pages when the
// application goes to the background.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "app/MainStoryboard.h"
#include "app/ZTIndexController.h"
#include "app/ZTLauncherController.h"
#include "app/ZTRootViewController.h"
#include "core/cache/ZTSQLitManager.h"
#include "home/ZTWebViewController.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseQueue.h"
#include "platform/foundation/Log.h"
#include "platform/image/ImageCache.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/ScreenFactory.h"
#include "tests/app/AppFixture.h"

using namespace zt::test;

namespace {

// Builds a notification payload with the two keys the delegate acts on, Mode and Address, plus an
// aps alert whose text the in-front test later expects as the alert's message.
QVariantMap pagePush(const QString& mode, const QString& address) {
    return {
        {"Mode", mode}, {"Address", address}, {"aps", QVariantMap{{"alert", "图书馆今晚闭馆"}}}};
}

}  // namespace

// The test waits for the launch options to reach the push client because the registrations run
// only after the welcome screen is painted; checking right after the root appears would still see
// empty recordings.
TEST_F(AppRun, LaunchRegistersWithTheOutsideServices) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    // The registrations follow once the welcome screen has been painted.
    ASSERT_TRUE(driver->waitFor([&] { return !push.launchOptions.isEmpty(); }));
    EXPECT_EQ(wechat.appIDs, QStringList{""});
    EXPECT_EQ(wechat.descriptions, QStringList{"pelvorima"});
    // This is at least one rather than exactly one, since becoming active also resets the badge
    // (see the foreground test), so the count can depend on state changes during launch.
    EXPECT_GE(push.badgeResets, 1);
    EXPECT_EQ(push.registeredTypes, QList<int>{7});
    EXPECT_EQ(push.launchOptions.size(), 1);
    EXPECT_EQ(analytics.starts, 1);
    // The key is compared with the configured value rather than a literal, so the expectation
    // follows whatever the configuration holds.
    EXPECT_EQ(analytics.appKey, platform::Config::shared().string("analytics/key"));
    EXPECT_EQ(analytics.options.appVersion, "2.1.3");
    EXPECT_FALSE(analytics.options.crashReporting);
    EXPECT_EQ(platform::Application::shared().iconBadgeNumber(), 0);
    // Every navigation bar: theme colour with white title and items.
    EXPECT_EQ(platform::NavigationBar::appearance().titleColor, QColor(255, 255, 255));
    EXPECT_EQ(platform::NavigationBar::appearance().tintColor, QColor(255, 255, 255));
    // Only the top-left pixel of the bar's background image is sampled, so this checks the theme
    // colour at that point, not the whole image.
    EXPECT_EQ(platform::NavigationBar::appearance().backgroundImage.toImage().pixelColor(0, 0),
              QColor(3, 169, 245));
}

// With the application inactive, a delivered push acts at once without an alert, which is the path
// the test treats as a push opened by the user.
TEST_F(AppRun, APushOpenedByTheUserMakesItsPageTheRoot) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    platform::Application::shared().simulateState(Qt::ApplicationInactive);

    // Another mode opens nothing; neither does an address that is not a web page.
    push.deliverNotification(pagePush("1", "http://www.campus.test/web/news/1"));
    push.deliverNotification(pagePush("2", "file:///etc/passwd"));
    driver->settle();
    EXPECT_TRUE(rootAs<ZTIndexController>());

    push.deliverNotification(pagePush("2", "http://www.campus.test/web/news/1"));
    driver->settle();
    // The page becomes the window's root directly, so it has no navigation controller, an index of
    // -1 and a null page name.
    auto* page = rootAs<ZTWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), "http://www.campus.test/web/news/1");
    EXPECT_EQ(page->index(), -1);
    EXPECT_TRUE(page->pageName().isNull());
    EXPECT_FALSE(page->navigationController());
    // Every payload reaches the push client, shown or not.
    EXPECT_EQ(push.handled.size(), 3);
    // The delegate keeps the mode of the last push, here "2".
    EXPECT_EQ(app->mode(), "2");
}

TEST_F(AppRun, APushInFrontAsksFirst) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    // An active application is the case where a push must ask before opening anything.
    ASSERT_EQ(platform::Application::shared().state(), platform::Application::State::Active);

    push.deliverNotification(pagePush("2", "http://www.campus.test/web/news/2"));
    driver->settle();
    ASSERT_TRUE(driver->alert());
    EXPECT_EQ(driver->alert()->title(), "温馨提示");
    EXPECT_EQ(driver->alert()->message(), "图书馆今晚闭馆");
    EXPECT_EQ(driver->alert()->actionTitles(), (QStringList{"取消", "确定"}));
    // While the alert waits, the delegate holds the pushed address in notUrl, ready for the
    // confirming action.
    EXPECT_EQ(app->notUrl(), "http://www.campus.test/web/news/2");

    // "取消" keeps the screen.
    ASSERT_TRUE(driver->tapAlertAction("取消"));
    EXPECT_TRUE(rootAs<ZTIndexController>());
    EXPECT_FALSE(driver->alert());

    // "确定" opens the page as the root.
    push.deliverNotification(pagePush("2", "http://www.campus.test/web/news/3"));
    driver->settle();
    ASSERT_TRUE(driver->tapAlertAction("确定"));
    auto* page = rootAs<ZTWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), "http://www.campus.test/web/news/3");

    // A later push of another mode turns a pending alert's "确定" into nothing.
    app->setupIndexController();
    push.deliverNotification(pagePush("2", "http://www.campus.test/web/news/4"));
    driver->settle();
    ASSERT_TRUE(driver->alert());
    // There is no settle between these steps: the mode "2" alert is still pending when this mode
    // "1" push arrives, and the tap that follows must leave the index root in place.
    push.deliverNotification(pagePush("1", "http://www.campus.test/web/news/5"));
    ASSERT_TRUE(driver->tapAlertAction("确定"));
    EXPECT_TRUE(rootAs<ZTIndexController>());
}

// A push's question that came while the launcher waited for "Version" does not hide what the
// launcher then has to say: its alert goes over the question, and its way on still works.
struct LauncherAlertCase {
    // This name also serves as the suffix of each instantiated test's name.
    const char* name;
    // It runs on the fixture's service before launch to set the version values that choose the
    // launcher's alert.
    std::function<void(StandIn&)> setUp;
    int heldStatus;  // 0: the service's own answer
    // This is the text the launcher's alert must show once it replaces the push's question.
    QString message;
    bool goesOn;  // "取消" starts the session
};

// This fixture combines the launched-app fixture with one LauncherAlertCase per instance.
class LauncherAlertOverAPush : public AppRun,
                               public ::testing::WithParamInterface<LauncherAlertCase> {};

TEST_P(LauncherAlertOverAPush, IsShownOverThePushsQuestion) {
    GetParam().setUp(standin);
    // Holding "Version" keeps the launcher as root, so the push's question appears while the
    // launcher still waits.
    standin.hold("Version", GetParam().heldStatus);
    launch();
    ASSERT_TRUE(rootAs<ZTLauncherController>());
    push.deliverNotification(pagePush("2", "http://www.campus.test/web/news/2"));
    driver->settle();
    ASSERT_TRUE(driver->alert());
    ASSERT_EQ(driver->alert()->title(), "温馨提示");

    standin.release("Version");
    // The wait ends when the top alert's title is no longer the push's, meaning the launcher's
    // alert now sits over it.
    ASSERT_TRUE(driver->waitFor([&] { return driver->alert()->title() != "温馨提示"; }))
        << "the launcher's alert never showed";
    EXPECT_EQ(driver->alert()->message(), GetParam().message);
    // Only the update offer has a "取消" that carries on into the session. The demand and error
    // alerts end the check here.
    if (!GetParam().goesOn) return;
    ASSERT_TRUE(driver->tapAlertAction("取消"));
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    // Going on requests "Init" exactly once.
    EXPECT_EQ(standin.countOf("Init"), 1);
    EXPECT_FALSE(driver->alert()) << "the push's question went with the launcher";
}

// The last lambda names each instance after its case, giving for example
// IsShownOverThePushsQuestion/TheUpdateOffer.
INSTANTIATE_TEST_SUITE_P(
    AppRun, LauncherAlertOverAPush,
    ::testing::Values(LauncherAlertCase{"TheUpdateOffer",
                                        [](StandIn& s) { s.set("lastVersion", 2.5); }, 0,
                                        "发现新版本v2.50 是否要去进行更新", true},
                      LauncherAlertCase{"TheUpdateDemand",
                                        [](StandIn& s) {
                                            // A minimum of 3.0 lies above the 2.1.3 the launch
                                            // reports, so the launcher demands the update instead
                                            // of offering it.
                                            s.set("minVersion", 3.0);
                                            s.set("lastVersion", 3.5);
                                        },
                                        0, "当前APP版本太低，请升级到最新版本。", false},
                      LauncherAlertCase{"TheErrorAlert", [](StandIn&) {}, 500,
                                        "无法连接到网络，请检查网络配置   原因:请求失败（500）",
                                        false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppRun, APushInTheBackgroundOnlyReachesThePushClient) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    // In the suspended state a push changes neither the root nor shows an alert, yet the push
    // client still handles it once.
    platform::Application::shared().simulateState(Qt::ApplicationSuspended);
    push.deliverNotification(pagePush("2", "http://www.campus.test/web/news/1"));
    driver->settle();
    EXPECT_TRUE(rootAs<ZTIndexController>());
    EXPECT_FALSE(driver->alert());
    EXPECT_EQ(push.handled.size(), 1);
}

TEST_F(AppRun, ForegroundAndTerminationClearTheBadge) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    auto& application = platform::Application::shared();
    // The count is taken after launch, so the expectations below count only the resets from this
    // test's own state changes.
    const int resets = push.badgeResets;
    application.simulateState(Qt::ApplicationSuspended);
    // A badge of 4 set while suspended drops to 0 on activation with one more reset. Terminating
    // does the same from 2, giving two resets in all.
    application.setIconBadgeNumber(4);
    application.simulateState(Qt::ApplicationActive);
    EXPECT_EQ(application.iconBadgeNumber(), 0);
    EXPECT_EQ(push.badgeResets, resets + 1);
    application.setIconBadgeNumber(2);
    application.terminate();
    EXPECT_EQ(application.iconBadgeNumber(), 0);
    EXPECT_EQ(push.badgeResets, resets + 2);
}

TEST_F(AppRun, OnlyPaymentResultURLsReachThePaymentClient) {
    launch();
    auto& application = platform::Application::shared();
    // openURL returns false for these addresses and forwards nothing, which is why resultURLs
    // stays empty.
    EXPECT_FALSE(application.openURL(QUrl("http://evil.example/x")));
    EXPECT_FALSE(application.openURL(QUrl("file:///tmp/x")));
    EXPECT_TRUE(payment.resultURLs.isEmpty());
    // The scheme and safepay host are what make openURL return true and hand the URL to the
    // payment client unchanged.
    const QUrl result("kovari://safepay/?{\"memo\":{\"ResultStatus\":\"9000\"}}");
    EXPECT_TRUE(application.openURL(result));
    EXPECT_EQ(payment.resultURLs, QList<QUrl>{result});
    // Exactly one result callback is handed to the payment client along with the URL.
    ASSERT_EQ(payment.standbys.size(), 1);
    payment.standbys.first()({{"resultStatus", "9000"}});  // only logged
    // The delegate refuses this extension point identifier.
    EXPECT_FALSE(app->shouldAllowExtensionPointIdentifier("com.apple.keyboard-service"));
}

TEST_F(AppRun, EnteringTheBackgroundPurgesFeedPagesOlderThanFiveDays) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    auto& cache = ZTSQLitManager::sharemanager();
    ASSERT_TRUE(cache.creatTable("kovari.sql"));
    const QDateTime now = platform::Clock::current().now();
    // Stamps come from the application's own clock, in local time and in the same text format as
    // the createTime column. Ages of 6, 4 and 0 days put pages 1, 2 and 3 on either side of the
    // five-day cut, so only page 1 should go.
    auto stamp = [&](int days) {
        return QLocale("en").toString(now.addDays(-days).toLocalTime(), "yyyy-MM-dd HH:mm:ss");
    };
    cache.queue()->inDatabase([&](platform::Database& db) {
        const QString insert =
            "INSERT OR REPLACE INTO T_Square_topicList (pageIndex, topicList, userID, createTime) "
            "VALUES (?, ?, '0', ?)";
        // INSERT OR REPLACE overwrites any row already holding the same key, so a cache left by an
        // earlier test does not make the insert fail.
        ASSERT_TRUE(db.executeUpdate(insert, {1, QByteArray("{}"), stamp(6)}));
        ASSERT_TRUE(db.executeUpdate(insert, {2, QByteArray("{}"), stamp(4)}));
        ASSERT_TRUE(db.executeUpdate(insert, {3, QByteArray("{}"), stamp(0)}));
    });

    // The read below follows with no wait, so the purge is expected to be done by the time the
    // queued query runs.
    platform::Application::shared().simulateState(Qt::ApplicationSuspended);

    QList<qint64> pages;
    cache.recordSet("SELECT pageIndex FROM T_Square_topicList ORDER BY pageIndex",
                    [&](ZTSQLitManager::Rows rows) {
                        // An ASSERT inside the lambda returns only from the lambda. The comparison
                        // below still reports a missing result.
                        ASSERT_TRUE(rows);
                        for (const auto& r : *rows) pages << r.value("pageIndex").toLongLong();
                    });
    EXPECT_EQ(pages, (QList<qint64>{2, 3}));
}

// A desktop never sends the application to the background: the cache is trimmed once the first
// screen is up (off the main thread) and again at quit.
TEST_F(AppRun, TheCacheIsTrimmedAfterTheFirstScreenAndAtQuit) {
    auto& cache = ZTSQLitManager::sharemanager();
    // The table is created before launch so that rows can be stored ahead of the first trim.
    ASSERT_TRUE(cache.creatTable("kovari.sql"));
    // Old for any clock the run may read (the tests' own starts in 2026), and new.
    const QString longAgo = QStringLiteral("2000-01-01 00:00:00");
    // This uses the real current time, so these rows stay newer than any cut the run's clock
    // gives.
    const QString today =
        QLocale("en").toString(QDateTime::currentDateTime(), "yyyy-MM-dd HH:mm:ss");
    const auto store = [&](qint64 page, const QString& stamp) {
        cache.queue()->inDatabase([&](platform::Database& db) {
            ASSERT_TRUE(db.executeUpdate(
                "INSERT OR REPLACE INTO T_Square_topicList (pageIndex, topicList, userID, "
                "createTime) VALUES (?, ?, '0', ?)",
                {page, QByteArray("{}"), stamp}));
        });
    };
    // This reads the stored page indices in order, and a failed query yields an empty list.
    const auto pages = [&] {
        QList<qint64> out;
        cache.recordSet("SELECT pageIndex FROM T_Square_topicList ORDER BY pageIndex",
                        [&](ZTSQLitManager::Rows rows) {
                            if (rows)
                                for (const auto& r : *rows)
                                    out << r.value("pageIndex").toLongLong();
                        });
        return out;
    };
    // Pages the feed of this run does not write itself (it stores its page 1).
    const qint64 surplus = ZTSQLitManager::kMaxFeedPages + 1;
    store(7, longAgo);
    store(8, today);
    store(surplus, today);
    // Signed in: a signed-out start forgets every page of the session anyway.
    launchSignedIn("sid-trim");
    // The first trim runs off the main thread after the first screen, so the test polls until
    // pages 7 and the surplus are gone.
    ASSERT_TRUE(driver->waitFor([&] {
        const QList<qint64> now = pages();
        return !now.contains(7) && !now.contains(surplus);
    }));
    EXPECT_TRUE(pages().contains(8));

    // Page 9 is stored after the first trim, and it must be gone right after terminate returns, so
    // the trim at quit finishes before then.
    store(9, longAgo);
    platform::Application::shared().terminate();
    EXPECT_FALSE(pages().contains(9));
    EXPECT_TRUE(pages().contains(8));
}

TEST_F(AppRun, TheSmallScreenKeepsFewerPicturesAndHasItsOwnStartPicture) {
    auto& images = platform::ImageCache::shared();
    // The default limits are recorded first, so the normal screen's launch can be shown to leave
    // them untouched.
    const qint64 memory = images.memoryCostLimit();
    const qint64 disk = images.diskSizeLimit();
    // Both launches' version requests are held (never released): the launcher stays up while
    // we look.
    standin.hold("Version");
    // There is one hold per launch, since this test launches twice.
    standin.hold("Version");

    launch();
    EXPECT_EQ(images.memoryCostLimit(), memory);
    EXPECT_EQ(images.diskSizeLimit(), disk);
    EXPECT_EQ(rootAs<ZTLauncherController>()->backImageView()->image().name(),
              platform::Image::named("launch_background").name());
    quit();

    // With a 320x480 screen the limits become 10 × 1024 × 1024 and 100 × 1024 × 1024 bytes, and
    // the launcher takes its own background picture.
    platform::Config::shared().set("screen/size", "320x480");
    launch();
    EXPECT_EQ(images.memoryCostLimit(), 10485760);
    EXPECT_EQ(images.diskSizeLimit(), 104857600);
    EXPECT_EQ(app->window()->size(), QSize(320, 480));
    EXPECT_EQ(rootAs<ZTLauncherController>()->backImageView()->image().name(),
              platform::Image::named("backimageview_4s").name());
}

TEST_F(AppRun, TheSessionIdIsNeverLoggedInClearNorGivenToAnalytics) {
    QTemporaryDir dir;
    const QString logPath = dir.filePath("app.log");
    // The log goes to a temporary file for the whole launch and is closed again before reading, so
    // the check below sees everything written.
    platform::setLogFile(logPath);
    const QString sid = "secret-session-0123456789";
    standin.signIn(sid, StandIn::kSamplePhone);
    Constant::setSessionID(sid);
    launch();
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    platform::setLogFile(QString());

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // This guards against an empty log, which would make the absence of the session id prove
    // nothing.
    EXPECT_TRUE(text.contains("HTTP POST"));  // the run did log
    EXPECT_FALSE(text.contains(sid));
    QStringList reported = analytics.calls;
    // Every value handed to analytics is joined into one text, so the session id is searched for
    // in all of them at once.
    reported << analytics.appKey << analytics.options.appVersion << analytics.options.channelID;
    EXPECT_FALSE(reported.join('\n').contains(sid));
}

// This is a plain TEST with no fixture: no launch and no window, only the counting factory
// registered for the index scene.
TEST(AppRoots, ARootSwitchWithoutAWindowKeepsNothing) {
    registerMainStoryboard();
    int live = 0;
    platform::ScreenFactory::registerScene(QStringLiteral("Main"), QStringLiteral("index"), [&] {
        auto* screen = new platform::ViewController();
        ++live;
        QObject::connect(screen, &QObject::destroyed, [&] { --live; });
        return screen;
    });
    {
        AppDelegate app;  // made without launch: no window
        app.setupIndexController();
        // Posted deferred deletions are run first, so a screen released through deleteLater has
        // already decreased the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(live, 0);
    }
    // Registering the storyboard again replaces the counting factory, whose lambda refers to this
    // test's local counter, for the tests that follow.
    registerMainStoryboard();
}
