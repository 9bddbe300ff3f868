// The start of the application against the stand-in service: Version, then Init, then the root
// the session calls for; the update demand and offer; the launcher's error alert; the offline
// start from the reply cache; the session id carried from one run to the next.
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>

#include "app/ZTIndexController.h"
#include "app/ZTLauncherController.h"
#include "app/ZTRootViewController.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTContext.h"
#include "core/model/ZTVersion.h"
#include "home/ZTHomeController.h"
#include "life/ZTLifeController.h"
#include "me/ZTMyController.h"
#include "pay/ZTForidenWebViewController.h"
#include "platform/foundation/Log.h"
#include "platform/image/ImageCache.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/screens/NavigationController.h"
#include "square/ZTSqaureController.h"
#include "tests/app/AppFixture.h"
#include "tests/support/CacheLock.h"
#include "tests/support/TestEnv.h"

using namespace zt::test;

namespace {

QString initReply(bool logon, const QString& sid, const QJsonValue& account = QJsonValue()) {
    QJsonObject o{{"SessionID", sid},
                  {"Logon", logon},
                  {"SchoolSSID", "CAMPUS-SCHOOL"},
                  {"UnicomSSID", "CAMPUS-UNICOM"},
                  {"AboutAddress", "http://www.campus.test/web/about"},
                  {"AgreementAddress", "http://www.campus.test/web/agreement"},
                  {"SchoolWIFIGuideAddress", "http://www.campus.test/web/guide/school"},
                  {"UnicomWIFIGuideAddress", "http://www.campus.test/web/guide/unicom"},
                  {"Status", 0},
                  {"Msg", ""}};
    if (!account.isUndefined() && !account.isNull()) o.insert("Account", account);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

const QJsonObject kAccount{
    {"Status", 0}, {"AccountID", "10001"}, {"MobilePhone", "13800000001"}, {"Nickname", "小明"}};

QString alertText(platform::AlertController* a) {
    return a ? a->title() + "|" + a->message() + "|" + a->actionTitles().join(",") : "<none>";
}

}  // namespace

TEST_F(AppRun, SignedOutSessionGoesVersionThenInitToTheIndexScreen) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    EXPECT_EQ(ops(), (QStringList{"Version", "Init"}));
    const QJsonObject version = standin.requests("Version").first().toObject();
    EXPECT_EQ(version.value("query").toObject().value("Version").toString(), "2.1");

    // What the run keeps: the session id, the context and the version record.
    ASSERT_TRUE(Constant::globalContext());
    EXPECT_FALSE(Constant::globalContext()->logon);
    EXPECT_FALSE(Constant::sessionID().isEmpty());
    EXPECT_EQ(Constant::sessionID(), Constant::globalContext()->sessionID);
    ASSERT_TRUE(Constant::globalVersion());
    EXPECT_DOUBLE_EQ(Constant::globalVersion()->lastVersion, 2.1);
    auto cached = ZTSQLitManager::sharemanager().readDateFromDateBaseWithObject<ZTVersion>(
        "T_Verson", 0, "verson");
    ASSERT_TRUE(cached);
    EXPECT_DOUBLE_EQ(cached->minVersion, 1.0);

    EXPECT_TRUE(platform::Application::shared().isStatusBarHidden());
    EXPECT_FALSE(platform::Application::shared().isNetworkActivityIndicatorVisible());
    EXPECT_TRUE(driver->find("登录"));
    EXPECT_TRUE(driver->find("注册"));
}

TEST_F(AppRun, SignedInSessionShowsTheFourTabsOnHomeWithTheGlobalAccount) {
    const QString sid = "launch-signed-in-session";
    standin.signIn(sid, StandIn::kSamplePhone);
    Constant::setSessionID(sid);
    launch();
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());

    auto* tabs = rootAs<ZTRootViewController>();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The tabs out of sight are made once the first frame has been painted.
    ASSERT_TRUE(driver->waitFor([&] {
        for (platform::ViewController* vc : tabs->viewControllers())
            if (!qobject_cast<platform::NavigationController*>(vc)->topViewController())
                return false;
        return true;
    }));
    QStringList titles, roots;
    for (platform::ViewController* vc : tabs->viewControllers()) {
        auto* nav = qobject_cast<platform::NavigationController*>(vc);
        ASSERT_TRUE(nav);
        titles << nav->tabBarItem()->title() + "/" + nav->topViewController()->title();
        roots << nav->topViewController()->metaObject()->className();
    }
    EXPECT_EQ(titles, (QStringList{"首页/首页", "广场/广场", "生活/生活", "我的/我的"}));
    EXPECT_EQ(roots, (QStringList{"ZTHomeController", "ZTSqaureController", "ZTLifeController",
                                  "ZTMyController"}));
    EXPECT_EQ(driver->topViewController()->metaObject()->className(), QString("ZTHomeController"));

    ASSERT_TRUE(Constant::globalAccount());
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, StandIn::kSamplePhone);
    EXPECT_TRUE(Constant::globalContext()->logon);
    EXPECT_EQ(Constant::sessionID(), sid);
    // The Me screen took the account when the tabs were made.
    auto* me = qobject_cast<platform::NavigationController*>(tabs->viewControllers().at(3));
    EXPECT_EQ(qobject_cast<ZTMyController*>(me->topViewController())->userModel(),
              Constant::globalAccount());

    // The Me item: "tab_my_pre" when selected, its title black and then the theme colour.
    platform::TabBarItem* item = me->tabBarItem();
    EXPECT_EQ(item->selectedImage().name(), platform::Image::named("tab_my_pre").name());
    EXPECT_EQ(item->titleColor(false), QColor(0, 0, 0));
    EXPECT_EQ(item->titleColor(true), QColor(3, 169, 245));
}

TEST_F(AppRun, AnAccountThatOwesTheFeeGetsThePaymentPage) {
    const QString sid = "launch-paying-session";
    standin.signIn(sid, StandIn::kPayingPhone);
    Constant::setSessionID(sid);
    launch();
    ASSERT_TRUE(waitForRoot<platform::NavigationController>());
    auto* nav = rootAs<platform::NavigationController>();
    EXPECT_TRUE(qobject_cast<ZTForidenWebViewController*>(nav->topViewController()));
    EXPECT_TRUE(Constant::globalAccount()->requirePayment());
}

TEST_F(AppRun, LogonFalseGivesTheIndexScreenEvenWithAnAccount) {
    standin.script("Init", 200, initReply(false, "scripted-sid", kAccount));
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    EXPECT_EQ(Constant::sessionID(), "scripted-sid");
    EXPECT_FALSE(Constant::globalAccount());
}

// The service has ended the session (it expired, the password changed on another phone): the
// cached signed-in context goes, so an offline start no longer reopens it.
TEST_F(AppRun, ASessionTheServiceEndedIsNotReopenedByAnOfflineStart) {
    const auto context =
        platform::fromJson<ZTContext>(initReply(true, "ended-sid", kAccount).toUtf8());
    ASSERT_TRUE(context);
    ASSERT_TRUE(
        ZTSQLitManager::sharemanager().saveDateWithObject(*context, "T_Lancher", 0, "lancher"));
    standin.script("Init", 200, initReply(false, "new-sid"));
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    quit();

    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(qobject_cast<ZTRootViewController*>(root()), nullptr);
    EXPECT_FALSE(ZTSQLitManager::sharemanager().readJson("T_Lancher", 0, "lancher"));
}

TEST_F(AppRun, LogonTrueWithoutAccountGivesTheTabsWithNoGlobalAccount) {
    standin.script("Init", 200, initReply(true, "scripted-sid"));
    launch();
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    EXPECT_FALSE(Constant::globalAccount());
}

TEST_F(AppRun, AnAppOlderThanMinVersionMustUpdateAndNeverSendsInit) {
    standin.set("minVersion", 3.0);
    standin.set("lastVersion", 3.5);
    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(driver->alert()), "提示|当前APP版本太低，请升级到最新版本。|确认");
    auto* launcher = rootAs<ZTLauncherController>();
    ASSERT_TRUE(launcher);
    EXPECT_FALSE(launcher->actView()->isAnimating());

    ASSERT_TRUE(driver->tapAlertAction("确认"));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().toString(), platform::Config::shared().string("store/url"));
    driver->waitFor([] { return false; }, 300);
    EXPECT_EQ(standin.countOf("Init"), 0);
    EXPECT_TRUE(rootAs<ZTLauncherController>());
}

TEST_F(AppRun, AnAppOlderThanLastVersionIsOfferedTheUpdate) {
    struct Case {
        double lastVersion;
        QString shown;
    };
    // app 2.1: equal to minVersion still gets the offer; two decimals, rounded.
    for (const Case& c : {Case{2.234, "发现新版本v2.23 是否要去进行更新"},
                          Case{3, "发现新版本v3.00 是否要去进行更新"}}) {
        SCOPED_TRACE(c.lastVersion);
        standin.set("minVersion", 2.1);
        standin.set("lastVersion", c.lastVersion);
        standin.resetRequests();
        launch();
        ASSERT_TRUE(waitForAlert());
        auto* alert = driver->alert();
        EXPECT_TRUE(alert->title().isEmpty());
        EXPECT_EQ(alert->message(), c.shown);
        EXPECT_EQ(alert->actionTitles(), (QStringList{"取消", "确认"}));
        EXPECT_TRUE(rootAs<ZTLauncherController>()->actView()->isAnimating());
        EXPECT_EQ(standin.countOf("Init"), 0);

        // "取消" goes on with the session.
        ASSERT_TRUE(driver->tapAlertAction("取消"));
        ASSERT_TRUE(waitForRoot<ZTIndexController>());
        EXPECT_EQ(standin.countOf("Init"), 1);
        quit();
    }
}

TEST_F(AppRun, TheUpdateOffersConfirmOpensTheStoreAndStops) {
    standin.set("lastVersion", 2.5);
    launch();
    ASSERT_TRUE(waitForAlert());
    ASSERT_TRUE(driver->tapAlertAction("确认"));
    EXPECT_EQ(opener.opened.size(), 1);
    driver->waitFor([] { return false; }, 300);
    EXPECT_EQ(standin.countOf("Init"), 0);
    EXPECT_TRUE(rootAs<ZTLauncherController>()->actView()->isAnimating());
}

TEST_F(AppRun, AnAppAtLastVersionGoesStraightOn) {
    standin.set("lastVersion", 2.1);
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    EXPECT_TRUE(driver->alerts().isEmpty());
}

TEST_F(AppRun, AFailedStartShowsTheErrorAlertWithoutButtons) {
    struct Case {
        const char* name;
        std::function<void(StandIn&)> arrange;
        QString reason;
        int inits;
        QString logged = QString();  // what the log shows besides
    };
    const QList<Case> cases = {
        {"Version HTTP 500", [](StandIn& s) { s.script("Version", 500, "oops"); },
         "请求失败（500）", 0},
        // A reply that cannot be read says so in Chinese; the parser's English stays in the log.
        {"Version without MinVersion",
         [](StandIn& s) { s.script("Version", 200, R"({"BaseAddress":"x","LastVersion":2})"); },
         "服务器返回的数据无法识别", 0},
        {"Version that is not JSON",
         [](StandIn& s) { s.script("Version", 200, R"({"MinVersion":1,"BaseAddress":"x)"); },
         "服务器返回的数据无法识别", 0, "the data is not valid JSON: unterminated string"},
        // An error without a description shows its domain, the service's message.
        {"Init with the service's message",
         [](StandIn& s) { s.script("Init", 500, R"({"Status":3,"Msg":"服务维护中"})"); },
         "服务维护中", 1},
        {"Init with a short message",
         [](StandIn& s) { s.script("Init", 500, R"({"Status":7,"Msg":"x"})"); }, "x", 1},
    };
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath("log.txt");
    platform::setLogFile(logPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath);
        standin.resetRequests();
        c.arrange(standin);
        launch();
        ASSERT_TRUE(waitForAlert());
        auto* alert = driver->alert();
        EXPECT_EQ(alert->title(), "提示");
        const QString prefix = "无法连接到网络，请检查网络配置   原因:";
        EXPECT_TRUE(alert->message().startsWith(prefix)) << alert->message().toStdString();
        if (!c.reason.isNull()) EXPECT_EQ(alert->message(), prefix + c.reason);
        EXPECT_TRUE(alert->actions().isEmpty());
        EXPECT_FALSE(rootAs<ZTLauncherController>()->actView()->isAnimating());
        driver->waitFor([] { return false; }, 200);
        EXPECT_EQ(standin.countOf("Init"), c.inits);
        EXPECT_TRUE(rootAs<ZTLauncherController>());
        if (!c.logged.isEmpty()) {
            QFile log(logPath);
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(c.logged));
        }
        quit();
    }
    platform::setLogFile(QString());
}

TEST_F(AppRun, OfflineStartUsesTheCachedRecordsOrStopsWithTheAlert) {
    // A first run online stores the version record; a sign-in would store the context.
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    quit();
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    standin.resetRequests();

    // Offline with a cached version but no cached context: Init's -1009 reaches the alert.
    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(driver->alert()->message(),
              "无法连接到网络，请检查网络配置   原因:似乎已断开与互联网的连接。");
    EXPECT_TRUE(driver->alert()->actions().isEmpty());
    quit();

    // With a cached signed-in context: the tabs, with the cached session id stored again.
    const auto context =
        platform::fromJson<ZTContext>(initReply(true, "cached-sid", kAccount).toUtf8());
    ASSERT_TRUE(context);
    ASSERT_TRUE(
        ZTSQLitManager::sharemanager().saveDateWithObject(*context, "T_Lancher", 0, "lancher"));
    launch();
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    EXPECT_EQ(Constant::sessionID(), "cached-sid");
    EXPECT_EQ(Constant::globalAccount()->nickname, "小明");
    EXPECT_EQ(standin.countOf("Version") + standin.countOf("Init"), 0);
}

// A start with the network down and the service out of reach must take the cache every time:
// the launcher's first request fails before the reachability watcher has been started (that
// waits for the first paint), and its failure is judged on what the platform says all the same.
TEST_F(AppRun, EveryOfflineStartAfterAGoodRunOpensTheTabsAndTheCachedFeed) {
    // The good run: signed in, the Square's first page seen (and cached) online.
    const QString sid = "offline-start-session";
    standin.signIn(sid, StandIn::kSamplePhone);
    Constant::setSessionID(sid);
    launch();
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    // The feed keeps its pages only once the watcher has said the network is up.
    ASSERT_TRUE(driver->waitFor([] { return ZTSQLiteTool::shareTool().netFlag(); }));
    rootAs<ZTRootViewController>()->setSelectedIndex(1);
    auto& cache = ZTSQLitManager::sharemanager();
    ASSERT_TRUE(driver->waitFor([&] {
        return cache.readJson(ZTSQLitManager::kTopicListTable, 1, "topicList").has_value();
    }));
    // The photos and avatars in sight are on disk before the run ends (a picture still on its
    // way would be asked for again by the next start).
    driver->settle();
    ASSERT_TRUE(driver->waitFor([] { return platform::ImageCache::shared().loadingCount() == 0; }));
    const auto context = platform::fromJson<ZTContext>(initReply(true, sid, kAccount).toUtf8());
    ASSERT_TRUE(context);
    ASSERT_TRUE(cache.saveDateWithObject(*context, "T_Lancher", 0, "lancher"));
    quit();

    // Then nobody answers anywhere: neither the version host nor the API address it announced.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    platform::Config::shared().set(QStringLiteral("api/host"), nowhere);
    auto version = cache.readDateFromDateBaseWithObject<ZTVersion>("T_Verson", 0, "verson");
    ASSERT_TRUE(version);
    version->baseAddress = QStringLiteral("http://%1/api").arg(nowhere);
    ASSERT_TRUE(cache.saveDateWithObject(*version, "T_Verson", 0, "verson"));
    auto& monitor = platform::ReachabilityMonitor::shared();
    monitor.setForcedNotReachable(true);
    standin.resetRequests();

    for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE(run);
        monitor.reset();  // each start is a new process: nothing read from the platform yet
        launch();
        ASSERT_TRUE(driver->waitFor([&] {
            return rootAs<ZTRootViewController>() || driver->alert();
        })) << "run "
            << run;
        ASSERT_TRUE(rootAs<ZTRootViewController>()) << alertText(driver->alert()).toStdString();
        EXPECT_EQ(Constant::sessionID(), sid);
        rootAs<ZTRootViewController>()->setSelectedIndex(1);
        auto* nav = qobject_cast<platform::NavigationController*>(
            rootAs<ZTRootViewController>()->viewControllers().at(1));
        auto* feed = qobject_cast<ZTSqaureController*>(nav->topViewController());
        ASSERT_TRUE(feed);
        ASSERT_TRUE(driver->waitFor([&] { return feed->topicItems().size() == 10; }));
        quit();
    }
    EXPECT_TRUE(standin.requests().isEmpty()) << ops().join(QLatin1Char(',')).toStdString();
}

TEST_F(AppRun, OfflineFirstStartWithoutAnyCacheStopsAtTheAlert) {
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(driver->alert()->message(),
              "无法连接到网络，请检查网络配置   原因:似乎已断开与互联网的连接。");
    EXPECT_EQ(standin.countOf("Init"), 0);
}

// The version record is stored in the background: Init goes out while the store waits (here for
// a lock another process holds on the cache), and the record lands once the lock is gone.
TEST_F(AppRun, InitGoesOutWhileTheVersionRecordWaitsToBeStored) {
    const QString logPath = zt::test::home() + "/launch.log";
    platform::setLogFile(logPath);
    const auto logged = [&](const QString& text) {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(text);
    };
    standin.hold("Version");
    launch();
    // The launch's own work on the cache (the schema, once the network watch reports, and the
    // trim after the first screen) is done before the cache is locked.
    ASSERT_TRUE(driver->waitFor([] { return ZTSQLiteTool::shareTool().netFlag(); }, 10000));
    ASSERT_TRUE(driver->waitFor([&] { return logged("清除了"); }, 10000));
    platform::setLogFile(QString());
    auto& cache = ZTSQLitManager::sharemanager();
    ASSERT_FALSE(cache.readJson("T_Verson", 0, "verson"));
    CacheLock lock(cache.path());
    ASSERT_TRUE(lock.isHeld());

    standin.hold("Init");
    standin.release("Version");
    EXPECT_TRUE(driver->waitFor([&] { return standin.countOf("Init") == 1; }, 10000));
    EXPECT_EQ(lock.rowCount("T_Verson"), 0);
    lock.release();

    standin.release("Init");
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    const auto cached = cache.readDateFromDateBaseWithObject<ZTVersion>("T_Verson", 0, "verson");
    ASSERT_TRUE(cached);
    EXPECT_DOUBLE_EQ(cached->lastVersion, 2.1);
}

TEST_F(AppRun, TheSessionIdOfOneRunGoesWithTheFirstRequestsOfTheNext) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    const QString first = Constant::sessionID();
    ASSERT_FALSE(first.isEmpty());
    // The first run had no session yet.
    EXPECT_TRUE(header(standin.requests("Init").first().toObject(), "SID").isEmpty());
    quit();

    standin.resetRequests();
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());
    ASSERT_EQ(ops(), (QStringList{"Version", "Init"}));
    for (const auto& r : standin.requests()) EXPECT_EQ(header(r.toObject(), "SID"), first);
    // The service resumed the same session.
    EXPECT_EQ(Constant::sessionID(), first);
}

TEST_F(AppRun, RootSwitchesMakeFreshScreens) {
    launch();
    ASSERT_TRUE(waitForRoot<ZTIndexController>());

    auto account = std::make_shared<ZTAccount>();
    account->setRequirePayment(true);
    Constant::setGlobalAccount(account);
    app->setupRootController();
    ASSERT_TRUE(rootAs<platform::NavigationController>());
    EXPECT_TRUE(qobject_cast<ZTForidenWebViewController*>(
        rootAs<platform::NavigationController>()->topViewController()));

    // setRootController ignores the fee; every switch makes new tabs that start on Home.
    app->setRootController();
    auto* first = rootAs<ZTRootViewController>();
    ASSERT_TRUE(first);
    QPointer<platform::ViewController> oldHome = first->viewControllers().first();
    first->setSelectedIndex(2);
    account->setRequirePayment(std::nullopt);
    app->setupRootController();
    driver->settle();
    auto* second = rootAs<ZTRootViewController>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->selectedIndex(), 0);
    EXPECT_TRUE(oldHome.isNull());

    Constant::setGlobalAccount(nullptr);
    app->setupIndexController();
    EXPECT_TRUE(rootAs<ZTIndexController>());
}
