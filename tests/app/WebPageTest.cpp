// The in-app web page against loopback pages: the session reaches only the service's own
// domain, the title shows, "close" addresses take the page off its stack, the offline picture,
// and the page views reported to analytics.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/AppConfig.h"
#include "core/Constant.h"
#include "home/ZTWebViewController.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "tests/support/Driver.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ServiceFakes.h"

using namespace zt::test;

namespace {

std::string page(const std::string& title, const std::string& body = "") {
    return "<html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

class WebPage : public ::testing::Test {
protected:
    LoopbackServer server;
    FakeAnalytics analytics;
    Installed<platform::Analytics> analyticsGuard{&analytics};
    std::unique_ptr<Driver> driver;
    platform::NavigationController* nav = nullptr;

    void SetUp() override {
        registerAppConfigDefaults();
        server.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("校园新闻", "<a id='next' href='/second'>next</a>"),
                            "text/html; charset=utf-8");
        });
        server.server().Get("/second", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("第二页"), "text/html; charset=utf-8");
        });
        server.server().Get("/untitled", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>-</body></html>", "text/html");
        });
        server.server().Get(R"(/close.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("closing"), "text/html");
        });
        server.start();
        driver = std::make_unique<Driver>();
        nav = driver->showInNavigation(new platform::ViewController());
    }
    void TearDown() override {
        platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
        driver.reset();
    }

    QString serviceUrl(const QString& path) const {
        return QStringLiteral("http://www.campus.test:%1%2").arg(server.port()).arg(path);
    }
    ZTWebViewController* open(const QString& url, qint64 index = -1,
                              const QString& name = QString()) {
        auto* web = new ZTWebViewController(url, index, name);
        nav->pushViewController(web, true);
        driver->settle();
        return web;
    }
    bool waitForTitle(ZTWebViewController* web, const QString& title) {
        return driver->waitFor([&] { return web->titleLabel()->text() == title; }, 30000);
    }
    std::vector<LoopbackServer::Request> requestsFor(const std::string& path) const {
        std::vector<LoopbackServer::Request> out;
        for (const auto& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    QString runScript(ZTWebViewController* web, const QString& script) {
        std::optional<QString> out;
        web->mainWebView()->evaluateJavaScript(script, web,
                                               [&](const QVariant& v) { out = v.toString(); });
        driver->waitFor([&] { return out.has_value(); }, 10000);
        return out.value_or("<none>");
    }
};

}  // namespace

TEST_F(WebPage, TheSessionGoesToTheServiceDomainAndTheTitleShows) {
    Constant::setSessionID("web-session-1");
    auto* web = open(serviceUrl("/page"), -1, "新闻");
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    const auto reqs = requestsFor("/page");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].header("SID"), "web-session-1");
    EXPECT_NE(reqs[0].header("Cookie").find("SID=web-session-1"), std::string::npos);
    // The page's own requests to the service carry the cookie too.
    EXPECT_EQ(runScript(web, "document.cookie"), "SID=web-session-1");

    // The bar: back, close and the title; the tab and navigation bars are hidden.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(driver->find("返回"));
    EXPECT_TRUE(driver->find("关闭"));
    EXPECT_EQ(driver->find("校园新闻"), web->titleLabel());
    const QRect title = web->titleLabel()->geometry();
    EXPECT_GT(title.height(), 10);
    EXPECT_EQ(title.y() + title.height(), 64 - 13);
    driver->renderWindow("web_page");
}

TEST_F(WebPage, AnotherHostGetsNeitherHeaderNorCookie) {
    Constant::setSessionID("web-session-2");
    auto* web = open(server.url("/page"));
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    const auto reqs = requestsFor("/page");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].header("SID"), "");
    EXPECT_EQ(reqs[0].header("Cookie").find("SID="), std::string::npos);
}

TEST_F(WebPage, WithoutASessionNothingIsSent) {
    Constant::setSessionID(QString());
    auto* web = open(serviceUrl("/page"));
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    EXPECT_EQ(requestsFor("/page").at(0).header("SID"), "");
    EXPECT_TRUE(platform::HTTPCookieStorage::shared().cookies().isEmpty());
}

TEST_F(WebPage, AnUntitledPageShowsAnEmptyTitle) {
    auto* web = open(serviceUrl("/untitled"));
    web->titleLabel()->setText("x");
    ASSERT_TRUE(waitForTitle(web, ""));
}

TEST_F(WebPage, AnAddressWithCloseTakesThePageOffItsStack) {
    // The first request already closes.
    QPointer<ZTWebViewController> first = open(serviceUrl("/close"));
    ASSERT_TRUE(driver->waitFor([&] { return nav->viewControllers().size() == 1; }, 20000));

    // A page that navigates to such an address closes as well.
    QPointer<ZTWebViewController> web = open(serviceUrl("/page"));
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    ASSERT_EQ(nav->viewControllers().size(), 2);
    runScript(web, "location.href = '/closeThePage?from=page'; 'ok'");
    ASSERT_TRUE(driver->waitFor([&] { return nav->viewControllers().size() == 1; }, 20000));
    driver->settle();
    EXPECT_TRUE(web.isNull());
    EXPECT_TRUE(first.isNull());
}

TEST_F(WebPage, BackWalksTheHistoryAndNeverClosesCloseDoes) {
    auto* web = open(serviceUrl("/page"));
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    driver->tap("返回");  // first page of the history: nothing
    EXPECT_EQ(nav->topViewController(), web);

    runScript(web, "document.getElementById('next').click(); 'ok'");
    ASSERT_TRUE(waitForTitle(web, "第二页"));
    driver->tap("返回");
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    EXPECT_EQ(nav->topViewController(), web);

    driver->tap("关闭");
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(WebPage, AsTheWindowsRootCloseDoesNothing) {
    auto* web = new ZTWebViewController(serviceUrl("/close"), -1);
    driver->show(web);
    ASSERT_TRUE(waitForTitle(web, "closing"));
    driver->tap("关闭");
    EXPECT_EQ(driver->window()->rootViewController(), web);
}

TEST_F(WebPage, OfflineShowsThePictureForGood) {
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    auto* web = open(serviceUrl("/page"));
    ASSERT_TRUE(driver->waitFor([&] { return web->errorImageView() != nullptr; }, 10000));
    EXPECT_TRUE(web->errorImageView()->isVisible());
    EXPECT_EQ(web->errorImageView()->image().name(),
              platform::Image::named("webErrorImage").name());
    EXPECT_EQ(web->errorImageView()->geometry(), QRect(0, 64, 375, 667 - 64));
    EXPECT_EQ(web->progressView()->progress(), 0.0f);
    EXPECT_TRUE(requestsFor("/page").empty());

    // Back online, a load that succeeds leaves the picture in place.
    platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    web->mainWebView()->loadRequest(QUrl(serviceUrl("/second")));
    ASSERT_TRUE(waitForTitle(web, "第二页"));
    EXPECT_TRUE(web->errorImageView()->isVisible());
    driver->renderWindow("web_offline");
}

TEST_F(WebPage, PageViewsAreReportedUnderTheirName) {
    struct Case {
        qint64 index;
        QString name;
        QString reported;
    };
    const QList<Case> cases = {
        {-1, "新闻标题", "新闻标题"},           {-1, QString(), QString()},
        {0, "x", "点击的是第0张轮播图"},        {3, QString(), "点击的是第3张轮播图"},
        {4, QString(), "点击的是第4张轮播图"},  {7, QString(), "点击的是第4张轮播图"},
        {-2, QString(), "点击的是第4张轮播图"},
    };
    for (const Case& c : cases) {
        ZTWebViewController web("about:blank", c.index, c.name);
        EXPECT_EQ(web.getPageName(), c.reported) << c.index;
    }

    open(serviceUrl("/page"), 2);
    nav->popViewController(true);
    driver->settle();
    EXPECT_EQ(analytics.calls,
              (QStringList{"begin:点击的是第2张轮播图", "end:点击的是第2张轮播图"}));
}

TEST(WebPageAddress, TheSessionHeaderGoesOnlyToTheServiceDomain) {
    registerAppConfigDefaults();
    struct Case {
        QString url;
        bool expected;
    };
    const Case cases[] = {
        {"http://campus.test/a", true},     {"http://www.campus.test:8080/a", true},
        {"https://a.b.campus.test/", true}, {"http://campus.test.evil.example/", false},
        {"http://evilcampus.test/", false}, {"http://127.0.0.1/", false},
        {"ftp://www.campus.test/", false},  {"file:///etc/passwd", false},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(ZTWebViewController::isServiceAddress(QUrl(url)), expected) << url.toStdString();
}
